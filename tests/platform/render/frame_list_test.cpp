/*
 * Checks how a scene becomes the list of things to draw, one view for each camera. Most tests
 * build a small scene on the shared fixture, call `collect_frame`, and read back the items,
 * batches, lights and triangle totals. The rest exercise what feeds or follows that step:
 * primitive shapes, particles, fog, and the grouping of items into shared draws. A frame list is a
 * snapshot, so a test that changes the scene collects again before checking.
 */
#include "platform/render/frame_list.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/detailed_quad.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particles.hpp"

namespace engine {
namespace {

// Declaration order matters: the scene reference and the camera are both initialised from the
// engine. The camera is left where it is created, looking along +Z, so a positive z stands in
// front of it.
struct FrameListTest : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  Camera& cam = s.create_object("Cam").add_component<Camera>();
  // The filter is given no mesh here; the 12 triangles counted in the first test show that it then
  // draws as a cube.
  SceneObject& cube_at(const Vec3& p, int layer = 0) {
    auto& o = s.create_object("Cube");
    o.transform().set_position(p);
    o.set_layer(layer);
    o.add_component<MeshFilter>();
    o.add_component<MeshRenderer>();
    return o;
  }
};

TEST_F(FrameListTest, DrawsOnlyWhatTheCameraSees) {
  cube_at({0, 0, 10});
  cube_at({0, 0, -10});   // behind
  cube_at({500, 0, 10});  // far to the side
  cube_at({0, 0, 2000});  // beyond the far plane
  // Stands well inside the view, so being inactive is the one thing that can keep it off the list.
  auto& off = cube_at({0, 1, 10});
  off.set_active(false);
  const FrameList f = collect_frame(s);
  ASSERT_EQ(f.views.size(), 1u);
  EXPECT_EQ(f.views[0].items.size(), 1u);
  // Six faces of two triangles: exactly one cube was counted, and the rejected ones added nothing
  // to the total.
  EXPECT_EQ(f.views[0].triangles, 12);
}

TEST_F(FrameListTest, EachCameraDrawsTheLayersOfItsMask) {
  cube_at({0, 0, 10}, 0);
  cube_at({0, 0, 5}, 8);
  auto& gun = s.create_object("Gun").add_component<Camera>();
  // The higher depth puts this view second, which the indices below rely on.
  gun.depth = 1;
  gun.cullingMask = 1 << 8;
  // A mask has one bit per layer. Bit 8 alone picks layer 8 and its complement picks the other
  // layers, so the two cameras split the cubes between them.
  cam.cullingMask = ~(1 << 8);
  const FrameList f = collect_frame(s);
  ASSERT_EQ(f.views.size(), 2u);
  EXPECT_EQ(f.views[0].camera, &cam);
  EXPECT_EQ(f.views[0].items.size(), 1u);
  EXPECT_EQ(f.views[1].items.size(), 1u);
  // Column 3 of the model matrix is the translation; z = 5 proves this is the cube on layer 8 and
  // not the one at 10.
  EXPECT_EQ(f.views[1].items[0].model[3].z, 5);
}

TEST_F(FrameListTest, CopiesOfOneModelShareOneMesh) {
  // The first part keeps its defaults, which the triangle count below shows to be a cube.
  std::vector<ModelPart> parts(2);
  parts[1].shape = "Sphere";
  parts[1].position = {0, 1, 0};
  auto& a = s.create_object("A").add_component<ModelRenderer>();
  auto& b = s.create_object("B").add_component<ModelRenderer>();
  a.parts = b.parts = parts;
  // Compares pointers: equal part lists must lead to one mesh object, not two equal meshes.
  EXPECT_EQ(a.shared_mesh(), b.shared_mesh());
  EXPECT_EQ(a.shared_mesh()->triangle_count(),
            primitive_mesh(Primitive::Cube)->triangle_count() +
                primitive_mesh(Primitive::Sphere)->triangle_count());
  // The sphere has radius 0.5 and sits at y = 1, so the joined mesh reaches 1.5.
  EXPECT_NEAR(a.shared_mesh()->bounds.max.y, 1.5f, 1e-5);
}

TEST_F(FrameListTest, SunIsTheBrightestEnabledDirectionalLight) {
  auto& dim = s.create_object("Dim").add_component<Light>();
  auto& bright = s.create_object("Bright").add_component<Light>();
  auto& lamp = s.create_object("Lamp").add_component<Light>();
  dim.intensity = 0.5f;
  bright.intensity = 1.5f;
  // The lamp has the highest intensity of the three, so picking the sun by intensity without
  // looking at the type would fail here.
  lamp.type = LightType::Point;
  lamp.intensity = 5;
  EXPECT_EQ(collect_frame(s).sun, &bright);
  // With the brightest one disabled the choice has to fall to the next directional light, and the
  // lamp still must not be taken.
  bright.set_enabled(false);
  const FrameList f = collect_frame(s);
  EXPECT_EQ(f.sun, &dim);
  ASSERT_EQ(f.lamps.size(), 1u);
  EXPECT_EQ(f.lamps[0], &lamp);
}

TEST(Primitives, EveryFaceNormalPointsOutOfTheShape) {
  for (auto p : {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                 Primitive::Cone}) {
    const auto m = primitive_mesh(p);
    ASSERT_GT(m->triangle_count(), 0);
    for (std::size_t i = 0; i < m->positions.size(); i += 3) {
      // These shapes are convex around the origin, so a triangle's centre is itself an outward
      // direction and its dot product with an outward normal is positive. Three positions share
      // one face normal, hence `i / 3`.
      const Vec3 centre = (m->positions[i] + m->positions[i + 1] + m->positions[i + 2]) / 3.0f;
      EXPECT_GT(glm::dot(centre, m->face_normals[i / 3]), 0)
          << static_cast<int>(p) << " triangle " << i / 3;
    }
  }
  EXPECT_EQ(primitive_from_name("capsule"), Primitive::Capsule);
  EXPECT_FALSE(primitive_from_name("teapot"));
}

TEST(Particles, LiveForTheirLifetimeAndFall) {
  Engine e;
  auto& o = e.scene().create_object("Smoke");
  auto& ps = o.add_component<ParticleSystem>();
  ps.startLifetime = 0.5f;
  // With no starting speed, gravity is what moves the particles, so a negative y shows that it was
  // applied.
  ps.startSpeed = 0;
  ps.gravityModifier = 1;
  ps.emit(3);
  ASSERT_EQ(ps.particles().size(), 3u);
  // 15 steps are half of the half-second life; the 20 after them make 35, past the 30 that end it.
  for (int i = 0; i < 15; ++i) e.step(1.0 / 60);
  ASSERT_EQ(ps.particles().size(), 3u);
  EXPECT_LT(ps.particles()[0].position.y, 0);
  for (int i = 0; i < 20; ++i) e.step(1.0 / 60);
  EXPECT_TRUE(ps.particles().empty());
}

TEST(Fog, CoversMoreWithDistanceAndNothingWhenOff) {
  RenderSettings s;
  EXPECT_EQ(s.fog_amount(500), 0);
  s.fog = true;
  s.fogDensity = 0.01f;
  EXPECT_NEAR(s.fog_amount(0), 0, 1e-6);
  EXPECT_LT(s.fog_amount(50), s.fog_amount(150));
  EXPECT_GT(s.fog_amount(1000), 0.99f);
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 10;
  s.fogEndDistance = 110;
  // Linear fog runs from start to end: (60 - 10) / (110 - 10) = 0.5.
  EXPECT_NEAR(s.fog_amount(60), 0.5f, 1e-5);
}

TEST_F(FrameListTest, FartherMeshesAndBatchesDrawTheirCoarserCopiesUnlessTheViewIsZoomed) {
  const std::shared_ptr<const Mesh> mesh = detailed_quad();
  // The switch distances are 20 and 50 at 60 degrees. A 10 degree view enlarges things by tan 30 /
  // tan 5, about 6.6, so 80 units look like 12 and get the full mesh, while 200 look like 30 and
  // get the middle one.
  const struct {
    float distance, field_of_view;
    long triangles;
  } cases[] = {{10, 60, 4}, {30, 60, 2}, {80, 60, 1}, {80, 10, 4}, {200, 10, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    cam.fieldOfView = c.field_of_view;
    cam.farClipPlane = 5000;
    auto& o = s.create_object("Quad");
    o.transform().set_position({0, 0, c.distance});
    o.add_component<MeshFilter>().set_mesh(mesh);
    o.add_component<MeshRenderer>();
    auto& batch = s.create_object("Batch").add_component<InstancedMesh>();
    // Both copies lie on the same side of the switch distances, so one level suits the whole
    // batch.
    batch.set(mesh, {glm::translate(Mat4(1), Vec3(0, 0, c.distance)),
                     glm::translate(Mat4(1), Vec3(0, 0, c.distance + 0.5f))});
    const FrameList f = collect_frame(s);
    ASSERT_EQ(f.views[0].items.size(), 1u);
    ASSERT_EQ(f.views[0].batches.size(), 1u);
    EXPECT_EQ(f.views[0].items[0].mesh->triangle_count(), c.triangles);
    EXPECT_EQ(f.views[0].batches[0].mesh->triangle_count(), c.triangles);
    // One item plus two batch copies, all at the same level: at 30 units that is 2 * 3 = 6.
    EXPECT_EQ(f.views[0].triangles, c.triangles * 3);
    // Both go before the next case, so that its list again holds one item and one batch.
    s.remove(o);
    s.remove(batch.object());
    e.step(1.0 / 60);
  }
}

// Items in draw order as (mesh, unlit, tint alpha); each case lists its groups
// as item indices, in the order they are drawn.
TEST(GroupItems, GathersItemsOfOneMeshAndWayOfDrawingWhereTheNearestStood) {
  auto two_sided = std::make_shared<Mesh>();
  two_sided->two_sided = true;
  const std::shared_ptr<const Mesh> meshes[] = {std::make_shared<Mesh>(), std::make_shared<Mesh>(),
                                                two_sided};
  struct Item {
    int mesh;
    bool unlit = false;
    float alpha = 1;
  };
  // In "interleaved meshes", mesh 0 stands first, so items 0 and 2 are drawn first, then 1 and 4,
  // then 3. An alpha below 1 closes the groups before it: in "groups close behind it", item 3 has
  // the mesh of 0 and 1 but may not join them, since it would then be drawn ahead of the
  // see-through item 2.
  const struct {
    const char* name;
    std::vector<Item> items;
    std::vector<std::vector<int>> groups;
  } cases[] = {
      {"none", {}, {}},
      {"one mesh", {{0}, {0}, {0}, {0}}, {{0, 1, 2, 3}}},
      {"interleaved meshes", {{0}, {1}, {0}, {2}, {1}}, {{0, 2}, {1, 4}, {3}}},
      {"unlit apart", {{0}, {0, true}, {0}, {0, true}}, {{0, 2}, {1, 3}}},
      {"seen-through stays put", {{0}, {1}, {0, false, 0.5f}, {0}, {1}}, {{0}, {1}, {2}, {3}, {4}}},
      {"groups close behind it", {{0}, {0}, {1, false, 0.5f}, {0}}, {{0, 1}, {2}, {3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraView v;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const Item& it = c.items[i];
      // Tints differ item by item and split nothing: each instance takes its own.
      v.items.push_back(
          {meshes[it.mesh], Mat4(1), Vec4(0.1f * float(i), 1, 1, it.alpha), it.unlit, float(i)});
    }
    group_items(v);
    std::vector<std::vector<int>> got;
    // A group is a run of `count` entries from `first` in `grouped`, and those entries are indices
    // into the view's items.
    for (const DrawGroup& g : v.groups)
      got.emplace_back(v.grouped.begin() + g.first, v.grouped.begin() + g.first + g.count);
    EXPECT_EQ(got, c.groups);
  }
}

}  // namespace
}  // namespace engine
