// Indexed flat meshes must draw exactly the triangles they came from, each
// face keeping its own colour, with fewer vertices to shade.
#include "platform/render/flat_indexing.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every triangle, rebuilt from the indexing, is the original's corners in order,
// and its last vertex carries the original face's normal and colour.
void expect_same_triangles(const Mesh& m, const FlatIndexing& x) {
  ASSERT_EQ(x.indices.size(), m.positions.size());
  for (std::size_t i = 0; i < x.indices.size(); ++i) {
    ASSERT_LT(x.indices[i], x.vertices.size());
    const std::uint32_t source = x.vertices[x.indices[i]];
    EXPECT_EQ(m.positions[source], m.positions[i]) << "corner " << i;
    if (i % 3 == 2) {
      EXPECT_EQ(m.face_normals[source / 3], m.face_normals[i / 3]) << "face " << i / 3;
      EXPECT_EQ(m.face_color(source / 3), m.face_color(i / 3)) << "face " << i / 3;
    }
  }
}

TEST(FlatIndexing, SharesCornersButKeepsEveryFaceItsOwnColour) {
  struct Case {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
  };
  MeshBuilder two_colours;
  two_colours.set_color(Color{1, 0, 0, 1});
  two_colours.triangle({0, 0, 0}, {0, 1, 0}, {1, 1, 0});
  two_colours.set_color(Color{0, 1, 0, 1});
  two_colours.triangle({0, 0, 0}, {1, 1, 0}, {1, 0, 0});  // same plane, other colour
  const Case cases[] = {
      {"cube", primitive_mesh(Primitive::Cube)},
      {"sphere", primitive_mesh(Primitive::Sphere)},
      {"capsule", primitive_mesh(Primitive::Capsule, Detail::Coarse)},
      {"two colours", two_colours.build()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlatIndexing x = index_flat_mesh(*c.mesh);
    expect_same_triangles(*c.mesh, x);
    // A face needs one vertex of its own at most, plus corners found nowhere else.
    EXPECT_LE(x.vertices.size(), c.mesh->positions.size() * 2 / 3 + 3);
  }
  // Six faces of two triangles: four corners a face at most instead of six.
  EXPECT_LE(index_flat_mesh(*primitive_mesh(Primitive::Cube)).vertices.size(), 24u);
}

TEST(FlatIndexing, AnEmptyMeshGivesNothingToDraw) {
  const FlatIndexing x = index_flat_mesh(Mesh{});
  EXPECT_TRUE(x.vertices.empty());
  EXPECT_TRUE(x.indices.empty());
}

}  // namespace
}  // namespace engine
