#include "animals/attack_facing.hpp"

#include <gtest/gtest.h>

#include "animal_fixture.hpp"

using namespace engine;

namespace game::testing {
namespace {

// Standing to strike, the agent no longer turns the animal: it turns itself to the
// rig, at its turning speed, and not while it only wanders or the hunt is over.
TEST_F(Animals, AnAttackingAnimalTurnsToTheRigAtItsTurningSpeed) {
  SceneObject& a = spawn(1.5f);  // the player at the origin, the animal facing away along +Z
  a.add_component<AttackFacing>().turnSpeed = 90;
  ASSERT_EQ(controller(a).enemy_State, EnemyState::ATTACK);
  const Vec3 toward(-1, 0, 0);
  e.step(kFrame);
  const float first = glm::degrees(std::acos(glm::dot(a.transform().forward(), toward)));
  EXPECT_NEAR(first, 90 - 1.5f, 0.1f) << "a frame's turn at 90 degrees a second";
  run(1.5);
  EXPECT_NEAR(glm::length(a.transform().forward() - toward), 0, 1e-3);
}

TEST_F(Animals, NoTurnToTheRigWhilePatrollingOrOnceTheHuntIsOver) {
  SceneObject& far = spawn(20);
  far.add_component<AttackFacing>();
  SceneObject& near = spawn(1.5f);
  near.add_component<AttackFacing>();
  SniperManager::GameEnd = true;
  run(1);
  for (SceneObject* a : {&far, &near})
    EXPECT_NEAR(glm::length(a->transform().forward() - kForward), 0, 1e-4);
}

}  // namespace
}  // namespace game::testing
