// A mesh keeps one normal and one colour a face; appending a placed mesh moves
// its faces and colours them as the builder's colour times their own.
#include "platform/render/mesh.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

TEST(MeshBuilder, KeepsOneNormalAndColourAFace) {
  MeshBuilder b;
  b.set_color({1, 0, 0, 1});
  b.triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});  // faces -Z, clockwise from -Z
  b.set_color({0.2f, 0.4f, 0.6f, 0.8f});
  b.quad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});  // faces +Y
  const auto m = b.build();
  ASSERT_EQ(m->triangle_count(), 3);
  ASSERT_EQ(m->positions.size(), 9u);
  ASSERT_EQ(m->face_normals.size(), 3u);
  ASSERT_EQ(m->face_colors.size(), 3u);
  EXPECT_EQ(m->face_normals[0], Vec3(0, 0, -1));
  EXPECT_EQ(m->face_normals[1], Vec3(0, 1, 0));
  EXPECT_EQ(m->face_normals[2], Vec3(0, 1, 0));
  EXPECT_EQ(m->face_colors[0], (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(m->face_colors[2], (Rgba8{51, 102, 153, 204}));
  EXPECT_EQ(m->bounds.min, Vec3(0));
  EXPECT_EQ(m->bounds.max, Vec3(1));
}

TEST(MeshBuilder, AppendMovesFacesAndMultipliesTheirColours) {
  MeshBuilder part;
  part.set_color({0.5f, 1, 1, 1});
  part.triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // faces +Y
  const auto child = part.build();
  struct Case {
    const char* name;
    Mat4 placement;
    Vec3 normal;
  };
  const Case cases[] = {
      {"moved", glm::translate(Mat4(1), {3, 4, 5}), {0, 1, 0}},
      {"upside down", glm::rotate(Mat4(1), glm::radians(180.0f), kForward), {0, -1, 0}},
      {"squashed", glm::scale(Mat4(1), {2, 0.5f, 3}), {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    b.set_color({0.5f, 0.5f, 1, 1});
    b.append(*child, c.placement);
    const auto m = b.build();
    ASSERT_EQ(m->triangle_count(), 1);
    ASSERT_EQ(m->face_normals.size(), 1u);
    EXPECT_NEAR(glm::distance(m->face_normals[0], c.normal), 0, 1e-5f);
    EXPECT_EQ(Vec3(c.placement * Vec4(child->positions[2], 1)), m->positions[2]);
    // 0.5 becomes 128, which times 0.5 is 64 of 255.
    EXPECT_EQ(m->face_colors[0], (Rgba8{64, 128, 255, 255}));
  }
}

TEST(Rgba8, ClampsAndRoundTripsItsBytes) {
  EXPECT_EQ(to_rgba8({-1, 2, 0.5f, 1}), (Rgba8{0, 255, 128, 255}));
  for (int v = 0; v < 256; ++v) {
    const auto byte = static_cast<std::uint8_t>(v);
    const Rgba8 c{byte, byte, byte, byte};
    EXPECT_EQ(to_rgba8(to_vec4(c)), c);
  }
  // A mesh without colours is white.
  EXPECT_EQ(Mesh{}.face_color(0), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace engine
