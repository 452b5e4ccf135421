#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/terrain_data.hpp"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

TEST(TerrainData, SameRecipeGivesSameHeightsAndSeedsDiffer) {
  const TerrainRecipe a{.size = 200, .resolution = 65, .seed = 7, .height_scale = 20};
  TerrainRecipe b = a;
  b.seed = 8;
  TerrainData one(a), two(a), other(b);
  EXPECT_EQ(one.heights(), two.heights());
  EXPECT_NE(one.heights(), other.heights());
  EXPECT_NE(a.key(), b.key());
  EXPECT_EQ(TerrainData::get(a).get(), TerrainData::get(a).get());  // built once, shared
  EXPECT_GE(one.min_height(), 0);
  EXPECT_LE(one.max_height(), 20);
  EXPECT_GT(one.max_height() - one.min_height(), 2);  // hills, not a plain
}

// A hilly 100 m square centred on (10, -5, 20), its heights made from a recipe.
struct Terrain : PhysicsScene {
  TerrainCollider& hills() {
    auto& land = s.create_object("Terrain");
    land.transform().set_position({10, -5, 20});
    auto& t = land.add_component<TerrainCollider>();
    t.recipe = TerrainRecipe{.size = 100, .resolution = 51, .seed = 4, .height_scale = 15};
    t.set_enabled(false);
    t.set_enabled(true);
    return t;
  }
};

TEST_F(Terrain, RaysMeetTheGroundWhereTheDataSaysItIs) {
  auto& t = hills();
  const TerrainData& d = *t.data();
  for (float x : {-49.0f, -13.3f, 0.0f, 7.7f, 31.1f, 48.5f})
    for (float z : {-47.2f, -2.1f, 0.4f, 22.9f, 49.0f}) {
      const Vec3 above{10 + x, 100, 20 + z};
      auto hit = physics::raycast(above, {0, -1, 0});
      ASSERT_TRUE(hit) << x << "," << z;
      EXPECT_NEAR(hit->point.y, -5 + d.height_at(x, z), 0.02) << x << "," << z;
      EXPECT_NEAR(t.height_at(above), hit->point.y, 0.02);
      EXPECT_GT(glm::dot(hit->normal, d.normal_at(x, z)), 0.95f);
    }
  EXPECT_FALSE(physics::raycast({10 + 51, 100, 20}, {0, -1, 0}));  // off the edge
}

// The bound lets a caller skip the cast when it is clear: it must never be
// under a hit, and close enough over bare ground to be worth asking.
TEST_F(Terrain, NothingARayStraightDownMeetsStandsAboveTheTopThere) {
  hills();
  box("Crate", {12, 20, 25}, {3, 2, 3});
  auto& tilted = box("Tilted", {30, 18, 40}, {6, 0.5f, 6});
  tilted.transform().set_rotation(euler_degrees({0, 30, 25}));
  auto& ball = s.create_object("Ball");
  ball.transform().set_position({-5, 16, 5});
  ball.add_component<SphereCollider>().set_radius(2);
  auto& cloud = box("Cloud", {10, 60, 20}, {150, 1, 150});
  auto* vapour = cloud.get_component<BoxCollider>();
  vapour->is_trigger = true;
  vapour->set_enabled(false);
  vapour->set_enabled(true);
  e.step(physics_test::kFrame);
  int close_over_ground = 0;
  for (float x = -45; x <= 75; x += 1.37f)
    for (float z = -35; z <= 80; z += 1.91f) {
      SCOPED_TRACE(testing::Message() << x << "," << z);
      for (auto triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
        const float top = world.top_at(x, z, Layers::kDefaultRaycastLayers, triggers);
        auto hit =
            world.raycast({x, 200, z}, {0, -1, 0}, 400, Layers::kDefaultRaycastLayers, triggers);
        if (!hit) continue;
        ASSERT_LE(hit->point.y, top);
        // Within the hills of a cell or two, away from the boxes standing over the ground.
        if (triggers == QueryTriggers::Ignore && top - hit->point.y < 3.0f) ++close_over_ground;
      }
    }
  EXPECT_GT(close_over_ground, 3000);
  EXPECT_EQ(world.top_at(200, 200), -kInfiniteDistance);  // nothing there
}

}  // namespace
