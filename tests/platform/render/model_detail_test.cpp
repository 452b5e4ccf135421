// Far models are drawn with fewer faces; what counts is their size on the
// screen, so a zoomed view brings the full detail back.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_list.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {
namespace {

// A model whose parts differ greatly in size, because detail is chosen part by part: a body two
// units long, a thin leg and an eye 0.04 across.
struct ModelDetail : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  Camera& cam = s.create_object("Cam").add_component<Camera>();
  ModelRenderer& model = s.create_object("Animal").add_component<ModelRenderer>();
  void SetUp() override {
    ModelPart body, eye, leg;
    body.shape = "Sphere";
    body.scale = {1, 1, 2};
    eye.shape = "Cube";
    eye.position = {0, 0.3f, 0.9f};
    eye.scale = Vec3(0.04f);
    leg.shape = "Cylinder";
    leg.position = {0, -0.6f, 0.6f};
    leg.scale = {0.15f, 0.3f, 0.15f};
    model.parts = {body, eye, leg};
  }
  // Places the model, collects a frame and returns the mesh chosen for it, or null unless exactly
  // one item was listed. The frame list ends with this call and the plain pointer does not keep
  // the mesh alive, so the tests compare it and do not read through it.
  const Mesh* drawn_at(float distance, float fov) {
    model.transform().set_position({0, 0, distance});
    cam.fieldOfView = fov;
    const FrameList f = collect_frame(s);
    return f.views.at(0).items.size() == 1 ? f.views[0].items[0].mesh.get() : nullptr;
  }
};

TEST_F(ModelDetail, FarModelsDrawCoarseAndZoomingBringsTheDetailBack) {
  // Drawings are matched against these by address, so asking for a level again has to give the
  // same mesh object.
  const Mesh* full = model.shared_mesh().get();
  const Mesh* medium = model.shared_mesh(Detail::Medium).get();
  const Mesh* coarse = model.shared_mesh(Detail::Coarse).get();
  const auto count = [](Primitive p, Detail d) { return primitive_mesh(p, d)->triangle_count(); };
  EXPECT_LT(coarse->triangle_count() * 2, full->triangle_count());
  EXPECT_EQ(coarse->triangle_count(),
            count(Primitive::Sphere, Detail::Coarse) + count(Primitive::Cylinder, Detail::Coarse))
      << "the tiny eye is left out far away";
  EXPECT_EQ(medium->triangle_count(), count(Primitive::Sphere, Detail::Full) +
                                          count(Primitive::Cylinder, Detail::Coarse) +
                                          count(Primitive::Cube, Detail::Coarse))
      << "at middle distances the body keeps its faces, the leg and the eye go coarse";
  // What counts is apparent size. A 4 degree view enlarges things about 16.5 times compared with
  // 60 degrees (tan 30 / tan 2), so 100 m looks like 6 and gets the medium mesh, while 40 m looks
  // like 2.4 and gets the full one.
  struct Case {
    float distance, fov;
    const Mesh* expected;
  };
  for (const Case& c : {Case{3, 60, full}, Case{12, 60, medium}, Case{100, 60, coarse},
                        Case{100, 4, medium}, Case{40, 4, full}})
    EXPECT_EQ(drawn_at(c.distance, c.fov), c.expected)
        << c.distance << " m, " << c.fov << " degrees";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The largest distance from the Y axis among vertices at height `y`. It gives 0 when no vertex
// lies there, so a pointed tip and an empty height read the same.
float widest_at(const Mesh& m, float y) {
  float r = 0;
  for (const Vec3& p : m.positions)
    if (std::abs(p.y - y) < 1e-4f) r = std::max(r, glm::length(Vec2(p.x, p.z)));
  return r;
}

// Legs, necks and tails narrow towards their ends; a model keeps each taper apart,
// and leaves its near-only details out of its far copy.
TEST(TaperedParts, NarrowToTheirTopAndModelsWithOtherTapersGetTheirOwnMesh) {
  // Taper is the top radius as a share of the bottom one: 0 ends in a point, 0.5 gives 0.25, and
  // 1.5 widens to 0.75.
  for (const float taper : {0.0f, 0.5f, 1.5f}) {
    const auto full = tapered_cylinder_mesh(taper);
    EXPECT_NEAR(widest_at(*full, -0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(widest_at(*full, 0.5f), 0.5f * taper, 1e-4f);
    // At zero the top shrinks to a point, so the count is compared just for tapers that keep a top
    // face.
    if (taper > 0) {
      EXPECT_EQ(full->triangle_count(), primitive_mesh(Primitive::Cylinder)->triangle_count());
    }
    EXPECT_LT(tapered_cylinder_mesh(taper, Detail::Coarse)->triangle_count(),
              primitive_mesh(Primitive::Cylinder, Detail::Coarse)->triangle_count())
        << "a far copy leaves the ends out";
  }
  Engine e;
  ModelPart leg;
  leg.shape = "Cylinder";
  auto& plain = e.scene().create_object("A").add_component<ModelRenderer>();
  auto& narrow = e.scene().create_object("B").add_component<ModelRenderer>();
  auto& hoofed = e.scene().create_object("C").add_component<ModelRenderer>();
  plain.parts = {leg};
  // `plain` already holds its own copy of the part, so this changes the leg for the models filled
  // in below and not for that one.
  leg.taper = 0.5f;
  narrow.parts = {leg};
  EXPECT_NE(plain.shared_mesh(), narrow.shared_mesh());
  EXPECT_NEAR(widest_at(*narrow.shared_mesh(), 0.5f), 0.25f, 1e-4f);
  ModelPart hoof;
  // The hoof adds triangles at medium detail and none at coarse, so the far copy has to match the
  // model with the leg alone.
  hoof.nearOnly = true;
  hoofed.parts = {leg, hoof};
  EXPECT_EQ(hoofed.shared_mesh(Detail::Coarse)->triangle_count(),
            narrow.shared_mesh(Detail::Coarse)->triangle_count())
      << "a near-only detail is left out far away";
  EXPECT_GT(hoofed.shared_mesh(Detail::Medium)->triangle_count(),
            narrow.shared_mesh(Detail::Medium)->triangle_count());
}

}  // namespace
// What a drawing shows is marked on its objects and those above them, so that
// work only the picture needs can wait while nothing is shown.
TEST_F(ModelDetail, ADrawingMarksWhatItShowsAndWhatThatHangsFrom) {
  // Has no renderer of its own; it can be marked just through the model hanging from it.
  SceneObject& herd = s.create_object("Herd");
  model.object().set_parent(&herd);
  SceneObject& behind = s.create_object("Behind");
  // Same parts as the visible model, so its place behind the camera is what keeps it unmarked.
  behind.add_component<ModelRenderer>().parts = model.parts;
  behind.transform().set_position({0, 0, -10});
  EXPECT_FALSE(s.seen_last(model.object())) << "nothing drawn yet";
  // Collecting the frame is what sets the marks; the assertion makes sure the model really was
  // listed before they are checked.
  ASSERT_NE(drawn_at(5, 60), nullptr);
  EXPECT_TRUE(s.seen_last(model.object()));
  EXPECT_TRUE(s.seen_last(herd));
  EXPECT_FALSE(s.seen_last(behind));
  // Marks describe the latest drawing alone, so a frame that no longer shows the model must clear
  // both its mark and its parent's.
  EXPECT_EQ(drawn_at(-20, 60), nullptr);  // now behind the camera too
  EXPECT_FALSE(s.seen_last(model.object()));
  EXPECT_FALSE(s.seen_last(herd));
}

}  // namespace engine
