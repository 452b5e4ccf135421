/*
 * Runs a small flock over flat ground with one hill and checks where its birds fly, that they
 * freeze with the clock, and how they die. The fixture builds the scene and runs one frame, after
 * which the flock has spawned its birds. The tests then advance time and look the birds up again,
 * since dead ones leave the scene.
 */
#include "platform/kits/birds.hpp"

#include "kits_fixture.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/kit_layers.hpp"

namespace engine {
namespace {

struct BirdsTest : kits_test::Range {
  BirdFlock* flock = nullptr;
  BirdsTest() {
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    // The hill spans x from 20 to 40, inside the flock's radius of 50, and its top is above
    // minHeight of 12, so birds must rise to clear it.
    box("Hill", {30, 10, 0}, {20, 20, 20});  // a hill top 20 m up
    auto& o = s.create_object("Flock");
    flock = &o.add_component<BirdFlock>();
    flock->birdCount = 6;
    flock->radius = 50;
    flock->minHeight = 12;
    flock->maxHeight = 25;
    run(kits_test::kFrame);
  }
  std::vector<FlyingBird*> birds() { return s.find_components<FlyingBird>(); }
};

TEST_F(BirdsTest, TheFlockStaysInsideItsBoundsAndAboveTheGround) {
  ASSERT_EQ(birds().size(), 6u);
  for (auto* b : birds()) {
    EXPECT_EQ(b->object().tag(), "Bird");
    EXPECT_EQ(b->object().layer(), kits::kBirdLayer);
  }
  for (int second = 0; second < 90; ++second) {
    run(1);
    for (auto* b : birds()) {
      const Vec3 p = b->transform().position();
      // Allows 13.5 m beyond the radius, 63.5 m in all, measured on the ground plane.
      EXPECT_LE(glm::length(Vec2(p.x, p.z)), 50 + 9 * 1.5f) << second;
      EXPECT_GE(p.y - flock->ground_at(p), flock->clearance - 0.01f) << second;
    }
  }
}

TEST_F(BirdsTest, WithTheClockStoppedTheyStayExactlyWhereTheyAre) {
  run(2);
  std::vector<std::pair<Vec3, Quat>> before;
  for (auto* b : birds()) before.emplace_back(b->transform().position(), b->transform().rotation());
  e.time().time_scale = 0;
  run(1);
  e.time().time_scale = 1;
  ASSERT_EQ(birds().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(birds()[i]->transform().position(), before[i].first) << i;
    EXPECT_EQ(birds()[i]->transform().rotation(), before[i].second) << i;
  }
}

TEST_F(BirdsTest, ABirdToldKillBirdOrShotFallsToTheGroundAndIsRemovedLater) {
  auto all = birds();
  all[0]->object().send_message("KillBird");
  auto& bullet_object = s.create_object("Bullet");
  const Vec3 at = all[1]->transform().position();
  // Starts 5 m short of the bird and flies along +z, straight at it.
  bullet_object.transform().set_position(at - Vec3(0, 0, 5));
  bullet_object.transform().set_forward({0, 0, 1});
  bullet_object.add_component<Bullet>();
  // These references turn false once their objects are removed; the raw pointers in all must not
  // be used after that.
  Ref<SceneObject> first(&all[0]->object()), second(&all[1]->object());
  run(0.2);
  EXPECT_TRUE(all[0]->falling());
  EXPECT_TRUE(all[1]->falling());
  EXPECT_EQ(first->tag(), "Untagged");
  // At 4.2 s the body must still lie on the ground; by 7.2 s it must be gone.
  run(4);
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->transform().position().y, flock->ground_at(first->transform().position()),
              0.2f);
  run(3);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(birds().size(), 4u);
}

}  // namespace
}  // namespace engine
