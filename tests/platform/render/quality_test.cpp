// What each quality level draws of one view: how far, how much grass, how fine.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/detailed_quad.hpp"
#include "platform/render/frame_list.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/quality_settings.hpp"

namespace engine {
namespace {

// One camera looks at grass at z 8 and z 50, a quad at 30 and a mesh at 350, so a single collected
// frame shows distance, grass and detail together. The member order matters: s needs e, and
// grass() needs s.
struct QualityView : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  Camera& cam = s.create_object("Cam").add_component<Camera>();
  InstancedMesh& near_grass = grass(8);
  InstancedMesh& far_grass = grass(50);
  QualityView() {
    auto& far = s.create_object("FarRock");
    far.transform().set_position({0, 0, 350});
    far.add_component<MeshFilter>();
    far.add_component<MeshRenderer>();
    auto& quad = s.create_object("Quad");
    quad.transform().set_position({0, 0, 30});
    quad.add_component<MeshFilter>().set_mesh(detailed_quad());
    quad.add_component<MeshRenderer>();
  }
  // Ten cubes side by side, x from -5 to 4. Both rows lie within 60 of the origin, so the batch's
  // own limit does not hide the far one; the quality level does.
  InstancedMesh& grass(float z) {
    std::vector<Mat4> at;
    for (int i = 0; i < 10; ++i) at.push_back(glm::translate(Mat4(1), Vec3(i - 5, 0, z)));
    auto& b = s.create_object("Grass").add_component<InstancedMesh>();
    b.set(primitive_mesh(Primitive::Cube), std::move(at));
    b.maxDistance = 60;
    b.detail = true;
    return b;
  }
  // A batch left out of the view counts as 0, the same as one drawn with no instances.
  static int shown(const CameraView& v, const InstancedMesh& b) {
    for (const BatchDraw& d : v.batches)
      if (d.batch == &b) return d.instances;
    return 0;
  }
};

TEST_F(QualityView, EachLevelDrawsItsDistanceGrassAndDetail) {
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_EQ(quality().level(), QualitySettings::kDefaultLevel);
  const struct {
    int level;
    bool far_rock;
    int quad_triangles, near_grass, far_grass;
  } cases[] = {
      {0, false, 1, 0, 0},
      {1, true, 2, 5, 0},
      {2, true, 2, 10, 10},
      {3, true, 4, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(quality().set_level(c.level));
    const CameraView v = collect_frame(s).views.at(0);
    ASSERT_FALSE(v.items.empty());
    // The quad is expected first whether or not the far rock is drawn, so the item count alone
    // tells the rock: 2 with it, 1 without.
    EXPECT_EQ(v.items.front().mesh->triangle_count(), c.quad_triangles);
    EXPECT_EQ(v.items.size(), c.far_rock ? 2u : 1u);
    EXPECT_EQ(shown(v, near_grass), c.near_grass);
    EXPECT_EQ(shown(v, far_grass), c.far_grass);
  }
}

TEST_F(QualityView, AScopeSeesPastTheDrawDistanceAndOtherBatchesAreNotThinned) {
  // At level 0 the normal view drops the rock at 350; the narrow one must bring it back as the
  // second item.
  quality().set_level(0);
  near_grass.detail = false;  // a batch of trees: drawn whole at every level
  cam.fieldOfView = 10;
  const CameraView v = collect_frame(s).views.at(0);
  EXPECT_EQ(v.items.size(), 2u);
  EXPECT_EQ(shown(v, near_grass), 10);
  EXPECT_EQ(shown(v, far_grass), 0);
}

TEST(Quality, AnIndexOutsideTheLevelsIsIgnored) {
  Engine e;
  quality().set_level(1);
  // -1 and 4 are the nearest misses on either side of the levels 0 to 3.
  for (int bad : {-1, 4, 1000}) EXPECT_FALSE(quality().set_level(bad)) << bad;
  EXPECT_EQ(quality().level(), 1);
  EXPECT_EQ(current_quality().name, "Medium");
}

}  // namespace
}  // namespace engine
