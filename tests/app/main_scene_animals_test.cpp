// The main scene's animals: they wander at a distance a scope makes sense
// of, and one that comes near chases, strikes and, shot, pays and falls.
#include <gtest/gtest.h>

#include "animals/damage_manager.hpp"
#include "animals/enemy_controller.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::EnemyState;
using game::SniperManager;
using game::testing::Hunt;

namespace {

// GameEnd is static and may be left over from an earlier test, so it is cleared before the hunt
// starts. The 8 s give animals time to spawn, wake and begin to patrol.
struct MainSceneAnimals : Hunt {
  void SetUp() override {
    Hunt::SetUp();
    SniperManager::GameEnd = false;
    load_file(SH_SOURCE_DIR "/assets/scenes/main.json");
    manager->Playe();
    run(8);
  }
  Vec3 rig() const { return manager->playerSniper.currentPlayer->transform().position(); }
  // Leaves height out, so that hills do not count towards the range.
  static float flat_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(MainSceneAnimals, WanderOnTheMeshWithinScopeRangeOfTheHuntingSpot) {
  const auto animals = e.scene().find_all_with_tag("Enemy");
  ASSERT_GE(animals.size(), 2u);
  int moving = 0;
  for (SceneObject* a : animals) {
    SCOPED_TRACE(a->name());
    EXPECT_EQ(a->get_component<game::EnemyController>()->enemy_State, EnemyState::PATROL);
    auto* agent = a->get_component<NavMeshAgent>();
    EXPECT_TRUE(agent->is_on_nav_mesh());
    // Counted rather than demanded of each animal, since one may be standing still at this moment;
    // a single walker is enough.
    moving += glm::length(agent->velocity()) > 0.1f;
    const float d = flat_distance(a->transform().position(), rig());
    EXPECT_GE(d, 30);
    EXPECT_LE(d, 170);
  }
  EXPECT_GT(moving, 0);
}

TEST_F(MainSceneAnimals, OneThatComesNearChasesStrikesAndShotPaysAndFalls) {
  SceneObject* a = e.scene().find_with_tag("Enemy");
  ASSERT_TRUE(a);
  auto* agent = a->get_component<NavMeshAgent>();
  // 6 is inside the chase distance of 7 but outside the attack distance of 1.8, so the animal has
  // to run up before it can strike.
  ASSERT_TRUE(agent->warp(rig() + Vec3(6, 0, 0)));
  const float health = manager->playerSniper.playerHealth;
  ASSERT_TRUE(run_until([&] { return manager->playerSniper.playerHealth < health - 1; }, 20));
  EXPECT_EQ(a->get_component<game::EnemyController>()->enemy_State, EnemyState::ATTACK);

  // Credits are static, so the reward is measured as a difference.
  const int credits = SniperManager::TotalCredits;
  a->get_component<game::DamageManager>()->ApplyDamage(500, Vec3(0), 6, 0);
  EXPECT_EQ(SniperManager::TotalCredits, credits + 10);
  EXPECT_EQ(manager->totallEnemyKilled, 1);
  // A fallen animal loses its tag, so searches for "Enemy" pass it over.
  EXPECT_EQ(a->tag(), "Untagged");
}

}  // namespace
