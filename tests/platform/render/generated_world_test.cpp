/*
 * Builds a small terrain with a generated world on it and checks that what is drawn agrees with
 * what physics and height queries report. The `World` helper sets up land, scattered trees and a
 * marker object inside one scene batch; tests then read the resulting meshes, placements and
 * positions. Other tests cover the ring of hills past the border, a headless engine, and a world
 * component that has no terrain to work from. The log is shared by the whole process, and some
 * tests read it to confirm that a problem was reported.
 */
#include "platform/render/generated_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_library.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/world_horizon.hpp"

using namespace engine;

namespace {

const TerrainRecipe kRecipe{
    .size = 120, .resolution = 41, .seed = 5, .height_scale = 20, .feature_size = 50};

// The initialiser runs for its side effect: the mesh name is registered before a test builds a
// world that scatters it.
const bool kTestTree = [] {
  register_mesh("TestTree", [] {
    MeshBuilder b;
    b.triangle({-0.5f, 0, 0}, {0, 2, 0}, {0.5f, 0, 0});
    return std::shared_ptr<const Mesh>(b.build());
  });
  return true;
}();

struct World {
  Engine e;
  Scene& s = e.scene();
  SceneObject* land = nullptr;
  SceneObject* marker = nullptr;

  explicit World(bool headless) : e({.headless = headless}) {
    s.service<PhysicsWorld>();
    // Lives until the constructor returns, so the recipe, scatter and placement settings written
    // after `add_component` still count in what gets built. Without a batch the component acts at
    // once, as the last test shows.
    Scene::Batch batch(s);
    marker = &s.create_object("Marker");
    marker->transform().set_position({12, 1.5f, -30});
    land = &s.create_object("Terrain");
    // Off the origin on all three axes, so mixing up local and world coordinates gives wrong
    // heights and a misplaced clearing.
    land->transform().set_position({5, -3, 8});
    land->add_component<TerrainCollider>().recipe = kRecipe;
    auto& w = land->add_component<GeneratedWorld>();
    w.chunks = 4;
    w.scatter = {{.name = "Trees",
                  .mesh = "TestTree",
                  .count = 200,
                  .minScale = 0.8f,
                  .maxScale = 1.5f,
                  .keepOut = 20,
                  .maxSlope = 0.35f},
                 {.name = "Lost", .mesh = "NoSuchMesh", .count = 10}};
    w.placeOnGround = {ObjectRef(marker)};
  }
  GeneratedWorld& world() { return *land->get_component<GeneratedWorld>(); }
};

// The drawn ground's height under (x, z): the chunk triangle that covers it.
std::optional<float> drawn_height(const Scene& s, float x, float z) {
  for (auto* f : s.find_components<MeshFilter>()) {
    const Mesh& m = *f->shared_mesh();
    // Adds the position alone, which is enough as long as the chunks are neither turned nor
    // scaled.
    const Vec3 o = f->transform().position();
    for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
      const Vec3 a = m.positions[i] + o, b = m.positions[i + 1] + o, c = m.positions[i + 2] + o;
      // Solves for the weights of the three corners in the XZ plane, with `d` as twice the signed
      // area. The point is inside when `u`, `v` and `1 - u - v` are not negative; the small slack
      // keeps points on a shared edge from slipping between two triangles. The same weights then
      // blend the corner heights.
      const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
      const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
      if (u >= -1e-4f && v >= -1e-4f && u + v <= 1 + 1e-4f)
        return u * a.y + v * b.y + (1 - u - v) * c.y;
    }
  }
  return std::nullopt;
}

TEST(GeneratedWorld, DrawsExactlyTheGroundThatRaysHit) {
  World w(false);
  // The land is 120 wide around (5, 8), so it spans -55 to 65 in x and -52 to 68 in z; the samples
  // come close to those borders without leaving them.
  for (float x : {-52.0f, -17.3f, 0.2f, 9.9f, 40.6f, 63.0f})
    for (float z : {-50.5f, -3.1f, 8.0f, 27.7f, 66.9f}) {
      const auto seen = drawn_height(w.s, x, z);
      const auto hit = physics::raycast({x, 100, z}, {0, -1, 0});
      ASSERT_TRUE(seen && hit) << x << "," << z;
      EXPECT_NEAR(*seen, hit->point.y, 0.02) << x << "," << z;
    }
}

TEST(GeneratedWorld, ScattersTreesOnTheGroundAndOutOfTheClearing) {
  World w(false);
  const TerrainCollider& t = *w.land->get_component<TerrainCollider>();
  int trees = 0;
  for (auto* b : w.s.find_components<InstancedMesh>()) {
    if (b->object().name() != "Trees") continue;
    for (const Mat4& p : b->placements) {
      const Vec3 at(p[3]);
      ++trees;
      // The clearing is centred on the land's own position, x = 5 and z = 8, and its radius is the
      // `keepOut` of 20.
      EXPECT_GE(glm::length(Vec2(at.x - 5, at.z - 8)), 20) << "in the clearing";
      EXPECT_NEAR(at.y, t.height_at(at), 0.1);
    }
  }
  // The recipe asks for 200, but the clearing and the slope limit can rule places out, so the test
  // asks just for a fair number.
  EXPECT_GT(trees, 50);
  EXPECT_GT(w.world().built_parts(), 16);  // 16 ground chunks and the batches
  EXPECT_EQ(w.s.find_by_name("Lost"), nullptr) << "a mesh nobody registered scatters nothing";
  const auto& lines = Log::instance().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
    return l.text.find("no mesh named 'NoSuchMesh'") != std::string::npos;
  }));
}

TEST(GeneratedWorld, HillsBeyondTheBorderStartJustUnderItAndRiseAway) {
  const TerrainData d(kRecipe);
  const auto ring = build_horizon_mesh(d, 300, 5);
  const float half = d.size() / 2;
  int on_border = 0;
  float highest_far = -1e9f;
  for (const Vec3& v : ring->positions) {
    // Distance past the square border, by the larger axis: with half = 60, a vertex at (75, 10) is
    // 15 beyond, and a negative value would lie over the terrain.
    const float beyond = std::max(std::abs(v.x), std::abs(v.z)) - half;
    ASSERT_GE(beyond, -1e-3f) << "nothing drawn over the terrain itself";
    if (beyond < 1e-3f) {
      ++on_border;
      EXPECT_LE(v.y, d.height_at(v.x, v.z)) << "no lip above the border";
      EXPECT_GT(v.y, d.height_at(v.x, v.z) - 5) << "no ditch";
    } else if (beyond > 200) {
      highest_far = std::max(highest_far, v.y);
    }
  }
  // Guards the border checks above, which would pass unseen if no vertex touched the border.
  // `highest_far` starts very low for a similar reason: with no far vertex the next check fails.
  EXPECT_GT(on_border, 0);
  EXPECT_GT(highest_far, d.max_height()) << "hills on the horizon";
}

TEST(GeneratedWorld, HeadlessBuildsNoLookButStillPlacesObjectsOnTheGround) {
  World w(true);
  EXPECT_EQ(w.world().built_parts(), 0);
  EXPECT_TRUE(w.s.find_components<MeshFilter>().empty());
  EXPECT_TRUE(w.s.find_components<InstancedMesh>().empty());
  const Vec3 p = w.marker->transform().position();
  const float ground = w.land->get_component<TerrainCollider>()->height_at(p);
  EXPECT_NEAR(p.y, ground + 1.5f, 1e-4);  // its written height is kept above the ground
  // Placing on the ground changes the height and must leave x and z as written.
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.z, -30);
}

TEST(GeneratedWorld, WithoutATerrainLogsAnErrorAndBuildsNothing) {
  Log::instance().set_echo(false);
  // Drops lines logged by earlier tests, so the last line checked below must come from this one.
  Log::instance().clear();
  Engine e({.headless = false});
  auto& o = e.scene().create_object("Bare");
  auto& w = o.add_component<GeneratedWorld>();
  EXPECT_EQ(w.built_parts(), 0);
  // With no ground to ask, the height passed in comes back unchanged.
  EXPECT_EQ(w.height_at({1, 2, 3}), 2);
  ASSERT_FALSE(Log::instance().lines().empty());
  EXPECT_NE(Log::instance().lines().back().text.find("no terrain collider"), std::string::npos);
}

}  // namespace
