/*
 * Turns an unindexed triangle list into vertices to upload plus indices. index_flat_mesh walks the
 * triangles in order and looks each corner up, the first two by position alone and the third by
 * position, normal and colour; a miss appends the corner. Each appended corner is offered to both
 * maps, so one added for either role can later serve in the other.
 */
#include "platform/render/flat_indexing.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// Bit patterns, not values: equal only where the builder wrote the same numbers.
template <std::size_t N>
using Key = std::array<std::uint32_t, N>;

template <std::size_t N>
struct KeyHash {
  std::size_t operator()(const Key<N>& k) const {
    std::size_t h = 1469598103934665603ull;
    for (std::uint32_t v : k) h = (h ^ v) * 1099511628211ull;
    return h;
  }
};

// Negative zero equals 0.0f but has other bits, so it is folded to plain zero; otherwise -0.0 and
// 0.0 at one place would give two keys.
void put(std::uint32_t* out, const float* in, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::bit_cast<std::uint32_t>(in[i] == 0.0f ? 0.0f : in[i]);
}

Key<3> position_key(const Mesh& m, std::size_t i) {
  Key<3> k;
  put(k.data(), &m.positions[i].x, 3);
  return k;
}

// The corner with its face's normal and colour: what the face's last vertex carries.
Key<7> face_key(const Mesh& m, std::size_t i) {
  Key<7> k;
  put(k.data(), &m.positions[i].x, 3);
  put(k.data() + 3, &m.face_normals[i / 3].x, 3);
  k[6] = std::bit_cast<std::uint32_t>(m.face_color(i / 3));
  return k;
}

}  // namespace

FlatIndexing index_flat_mesh(const Mesh& mesh) {
  FlatIndexing out;
  std::unordered_map<Key<3>, std::uint32_t, KeyHash<3>> at_position;
  std::unordered_map<Key<7>, std::uint32_t, KeyHash<7>> with_face;
  auto add = [&](std::size_t source) {
    const auto index = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(static_cast<std::uint32_t>(source));
    // try_emplace keeps the first vertex at a position; later ones there differ in normal or
    // colour.
    at_position.try_emplace(position_key(mesh, source), index);
    with_face.try_emplace(face_key(mesh, source), index);
    return index;
  };
  // Whole triangles only: 8 positions give 6 corners.
  const std::size_t count = mesh.positions.size() / 3 * 3;
  out.indices.reserve(count);
  for (std::size_t t = 0; t < count; t += 3) {
    for (std::size_t corner = 0; corner < 2; ++corner) {
      const auto found = at_position.find(position_key(mesh, t + corner));
      out.indices.push_back(found != at_position.end() ? found->second : add(t + corner));
    }
    const auto found = with_face.find(face_key(mesh, t + 2));
    out.indices.push_back(found != with_face.end() ? found->second : add(t + 2));
  }
  return out;
}

}  // namespace engine
