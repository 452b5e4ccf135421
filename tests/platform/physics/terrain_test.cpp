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

using Terrain = PhysicsScene;

TEST_F(Terrain, RaysMeetTheGroundWhereTheDataSaysItIs) {
  auto& land = s.create_object("Terrain");
  land.transform().set_position({10, -5, 20});
  auto& t = land.add_component<TerrainCollider>();
  t.recipe = TerrainRecipe{.size = 100, .resolution = 51, .seed = 4, .height_scale = 15};
  t.set_enabled(false);
  t.set_enabled(true);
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

}  // namespace
