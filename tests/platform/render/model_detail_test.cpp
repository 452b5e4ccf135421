// Far models are drawn with fewer faces; what counts is their size on the
// screen, so a zoomed view brings the full detail back.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_list.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {
namespace {

struct ModelDetail : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  Camera& cam = s.create_object("Cam").add_component<Camera>();
  ModelRenderer& model = s.create_object("Animal").add_component<ModelRenderer>();
  void SetUp() override {
    ModelPart body, eye;
    body.shape = "Sphere";
    body.scale = {1, 1, 2};
    eye.shape = "Cube";
    eye.position = {0, 0.3f, 0.9f};
    eye.scale = Vec3(0.04f);
    model.parts = {body, eye};
  }
  const Mesh* drawn_at(float distance, float fov) {
    model.transform().set_position({0, 0, distance});
    cam.fieldOfView = fov;
    const FrameList f = collect_frame(s);
    return f.views.at(0).items.size() == 1 ? f.views[0].items[0].mesh.get() : nullptr;
  }
};

TEST_F(ModelDetail, FarModelsDrawCoarseAndZoomingBringsTheDetailBack) {
  const Mesh* full = model.shared_mesh().get();
  const Mesh* coarse = model.shared_mesh(Detail::Coarse).get();
  EXPECT_LT(coarse->triangle_count() * 2, full->triangle_count());
  EXPECT_EQ(coarse->triangle_count(),
            primitive_mesh(Primitive::Sphere, Detail::Coarse)->triangle_count())
      << "the tiny eye is left out far away";
  struct Case {
    float distance, fov;
    const Mesh* expected;
  };
  for (const Case& c : {Case{5, 60, full}, Case{100, 60, coarse}, Case{100, 4, full}})
    EXPECT_EQ(drawn_at(c.distance, c.fov), c.expected)
        << c.distance << " m, " << c.fov << " degrees";
}

}  // namespace
}  // namespace engine
