/*
 * Drives a capsule controller over flat ground, a step, walls, a low roof and generated hills and
 * checks where it ends up. The fixture stands the player on a slab whose top is at y = 0, and
 * walk() plays the player script: move the controller, step the engine, then settle the fall speed
 * from is_grounded(). A fall speed that must outlast one walk() call is passed in by pointer.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/character_controller.hpp"

using namespace engine;
using physics_test::kFrame;
using physics_test::PhysicsScene;

namespace {

struct Walker : PhysicsScene {
  CharacterController* cc = nullptr;
  SceneObject& player() { return cc->object(); }
  void SetUp() override {
    ground();
    auto& o = s.create_object("Player");
    o.transform().set_position({0, 1.0f, 0});  // capsule 2 m tall, centre at the object
    cc = &o.add_component<CharacterController>();
  }
  // Moves like a player script: gravity while airborne, walking speed along x.
  void walk(Vec3 velocity, double seconds, float* fall = nullptr) {
    float vy = fall ? *fall : 0;
    // Adding 0.5 rounds to the nearest frame: 0.28 s gives 14. Plain truncation could lose one
    // when the division lands just under a whole number.
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) {
      if (!cc->is_grounded()) vy -= 20 * float(kFrame);
      cc->move(Vec3(velocity.x, vy, velocity.z) * float(kFrame));
      e.step(kFrame);
      // Keeps a little downward speed on landing instead of zero: 1 m/s presses the capsule down 2
      // cm a frame, so the next move still meets the ground.
      if (cc->is_grounded() && vy < 0) vy = -1;
    }
    if (fall) *fall = vy;
  }
};

TEST_F(Walker, StaysGroundedWalkingOnFlatGround) {
  walk({4, 0, 0}, 0.5);
  EXPECT_TRUE(cc->is_grounded());
  EXPECT_NEAR(player().transform().position().y, 1.0, 0.03);
  EXPECT_NEAR(player().transform().position().x, 2.0, 0.05);
  EXPECT_NEAR(cc->velocity().x, 4, 0.05);
}

TEST_F(Walker, StepsUpALowStepButNotAWall) {
  box("Step", {3, 0.1f, 0}, {2, 0.2f, 4});  // 20 cm: climbed
  box("Wall", {3, 0.5f, 8}, {2, 1.0f, 4});  // 1 m: blocks
  walk({4, 0, 0}, 1.0);
  EXPECT_GT(player().transform().position().x, 2.5);
  EXPECT_NEAR(player().transform().position().y, 1.2, 0.05);
  EXPECT_TRUE(cc->is_grounded());
  player().transform().set_position({0, 1.0f, 8});
  walk({4, 0, 0}, 1.0);
  // The wall's near face is at 3 - 1 = 2 and the capsule stops its radius short, at 1.5; unblocked
  // it would reach 4.
  EXPECT_LT(player().transform().position().x, 2.0f - 0.5f + 0.05f);
  EXPECT_NEAR(player().transform().position().y, 1.0, 0.05);
}

TEST_F(Walker, SlidesAlongAWallItWalksIntoAtAnAngle) {
  box("Wall", {0, 1, 2}, {20, 2, 1});  // its face at z = 1.5
  walk({0, 0, 0}, 0.1);
  walk({3, 0, 3}, 1.0);
  const Vec3 p = player().transform().position();
  EXPECT_NEAR(p.z, 1.0, 0.05);  // radius 0.5 off the face
  EXPECT_GT(p.x, 2.5);          // kept going along it
}

TEST_F(Walker, IsNotGroundedAtTheTopOfAJumpAndLandsAgain) {
  walk({0, 0, 0}, 0.1);
  ASSERT_TRUE(cc->is_grounded());
  float vy = 6;  // top after 0.3 s at 20 m/s²
  cc->move(Vec3(0, vy, 0) * float(kFrame));
  EXPECT_FALSE(cc->is_grounded());
  // 14 frames at 0.4 m/s each bring vy from 6 to 0.4 and the centre to about 1.96, just short of
  // the top.
  walk({0, 0, 0}, 0.28, &vy);
  EXPECT_FALSE(cc->is_grounded());
  EXPECT_GT(player().transform().position().y, 1.8);
  walk({0, 0, 0}, 0.6, &vy);
  EXPECT_TRUE(cc->is_grounded());
  EXPECT_NEAR(player().transform().position().y, 1.0, 0.03);
}

TEST_F(Walker, CrouchingLowersTheCapsuleAndStandingUpRestoresIt) {
  box("Roof", {5, 1.5f + 0.5f, 0}, {2, 1, 4});  // underside at 1.5 m
  // With the object at y = 1 the lowered capsule spans 0 to 1 and clears the roof; at full height
  // it would span 0 to 2.
  cc->set_height(1.0f);
  cc->set_center({0, -0.5f, 0});  // feet stay on the ground
  walk({4, 0, 0}, 1.5);
  EXPECT_GT(player().transform().position().x, 5);  // passed under the roof
  EXPECT_NEAR(cc->bounds().min.y, 0, 0.05);
  cc->set_height(2.0f);
  cc->set_center({0, 0, 0});
  walk({4, 0, 0}, 0.5);
  EXPECT_NEAR(cc->bounds().max.y - cc->bounds().min.y, 2.0, 0.05);
}

TEST_F(Walker, WalksOverGeneratedTerrainWithoutLosingTheGround) {
  s.find("Ground")->set_active(false);
  auto& land = s.create_object("Terrain");
  auto& t = land.add_component<TerrainCollider>();
  t.recipe = TerrainRecipe{.size = 200, .resolution = 129, .seed = 5, .height_scale = 12};
  t.set_enabled(false);
  t.set_enabled(true);
  player().transform().set_position({0, t.height_at({0, 0, 0}) + 1.05f, 0});
  int airborne = 0;
  float vy = 0;
  for (int i = 0; i < 300; ++i) {  // 6 s at 4 m/s over hills
    // One frame per call, with vy carried over, so that is_grounded() is sampled after each frame.
    walk({4, 0, 1}, kFrame, &vy);
    if (!cc->is_grounded()) ++airborne;
  }
  const Vec3 p = player().transform().position();
  EXPECT_GT(p.x, 20);
  EXPECT_NEAR(p.y - 1.0f, t.height_at(p), 0.1);
  EXPECT_LT(airborne, 5);
}

}  // namespace
