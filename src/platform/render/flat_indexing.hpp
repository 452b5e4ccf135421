#pragma once
// Shares vertices between flat-shaded triangles for indexed drawing. A face's
// colour comes from its last (provoking) vertex only, so that vertex stays the
// face's own, while the other two may be any vertex at the same position. A mesh
// then needs about one vertex per triangle instead of three, and a software
// rasteriser shades each once.
#include <cstdint>
#include <vector>

#include "platform/render/mesh.hpp"

namespace engine {

struct FlatIndexing {
  // Which of the mesh's corners to upload, in order; a corner carries its face's
  // normal and colour (corner / 3).
  std::vector<std::uint32_t> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, into `vertices`
};

FlatIndexing index_flat_mesh(const Mesh& mesh);

}  // namespace engine
