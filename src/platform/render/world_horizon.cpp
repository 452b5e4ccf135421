/*
 * Builds the ring of low-poly hills that surrounds a terrain out to a given reach. A square grid
 * of heights is computed first, starting just under the terrain's border and blending into noise
 * hills farther out. Each cell outside the terrain then becomes two triangles, coloured by
 * ground_color from height, slope and a per-face jitter.
 */
#include "platform/render/world_horizon.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

Vec4 mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

std::uint32_t hash(std::uint32_t v) {
  v = (v ^ 61u) ^ (v >> 16);
  v *= 9u;
  v ^= v >> 4;
  v *= 0x27d4eb2du;
  return v ^ (v >> 15);
}

}  // namespace

Vec4 ground_color(float height01, float slope, std::uint32_t face) {
  // Lush low ground, dry grass on the tops, bare rock on steep faces; the
  // jitter makes the flat facets read as ground rather than plastic.
  const Vec4 lush{0.33f, 0.47f, 0.2f, 1}, dry{0.55f, 0.53f, 0.32f, 1}, rock{0.46f, 0.43f, 0.39f, 1};
  // Lush up to a height of 0.375, fully dry at 1. Rock starts at slope 0.3 and takes over near
  // 0.59.
  const Vec4 base = mix(lush, dry, std::clamp(height01 * 1.6f - 0.6f, 0.0f, 1.0f));
  const Vec4 c = mix(base, rock, std::clamp((slope - 0.3f) * 3.5f, 0.0f, 1.0f));
  // Between 0.94 and 1.06, and the same for a face number every time.
  const float jitter = 0.94f + 0.12f * float(hash(face) & 1023u) / 1023.0f;
  return {Vec3(c) * jitter, 1};
}

std::shared_ptr<const Mesh> build_horizon_mesh(const TerrainData& d, float reach, int seed) {
  const float half = d.size() / 2;
  // The ring's cells are whole multiples of the terrain's, so its inner edge
  // meets the border at border samples.
  const int step = std::max(1, (d.resolution() - 1) / 8);
  const float cell = step * d.cell_size();
  const int inner = (d.resolution() - 1) / step;  // ring cells across the terrain
  const int out = std::max(1, int(std::ceil(reach / cell)));
  const int n = inner + 2 * out;
  // At least 1, so a flat terrain neither divides by zero below nor loses its hills.
  const float lo = d.min_height(), scale = std::max(d.max_height() - lo, 1.0f);

  // Under the border everywhere: the lowest border sample within a ring cell.
  auto border_floor = [&](float x, float z) {
    // Moves a point outside to the nearest border point, then looks up to step samples either way
    // along that side; on_x_edge tells whether the side runs along z.
    const float cx = std::clamp(x, -half, half), cz = std::clamp(z, -half, half);
    float h = d.height_at(cx, cz);
    for (int k = -step; k <= step; ++k) {
      const float along = k * d.cell_size();
      const bool on_x_edge = std::abs(std::abs(cx) - half) < 1e-3f;
      h = std::min(h, on_x_edge ? d.height_at(cx, std::clamp(cz + along, -half, half))
                                : d.height_at(std::clamp(cx + along, -half, half), cz));
    }
    return h - 0.3f;
  };
  auto height = [&](int ix, int iz) {
    const float x = (ix - out) * cell - half, z = (iz - out) * cell - half;
    const float beyond = std::max(std::abs(x), std::abs(z)) - half;
    const float base = border_floor(x, z);
    if (beyond <= 1e-3f) return Vec3(x, base, z);
    // The seed picks a slice of the noise, so the same seed gives the same hills.
    const float n3 = stb_perlin_fbm_noise3(x / 260, float(seed) * 0.71f, z / 260, 2.0f, 0.5f, 4);
    const float hills = lo + (0.6f + 0.7f * n3) * scale * 1.8f;
    // Eases from border to hills over 220 units: halfway, at 110, the two weigh the same.
    const float t = std::clamp(beyond / 220, 0.0f, 1.0f);
    return Vec3(x, base + (hills - base) * t * t * (3 - 2 * t), z);
  };
  // n cells need n + 1 corners a side. Neighbouring cells read the same stored corners, so no
  // cracks open between them.
  std::vector<Vec3> grid(std::size_t(n + 1) * (n + 1));
  for (int iz = 0; iz <= n; ++iz)
    for (int ix = 0; ix <= n; ++ix) grid[std::size_t(iz) * (n + 1) + ix] = height(ix, iz);
  auto at = [&](int ix, int iz) { return grid[std::size_t(iz) * (n + 1) + ix]; };

  MeshBuilder b;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      if (x >= out && x < out + inner && z >= out && z < out + inner) continue;  // the terrain
      const Vec3 p = at(x, z), q = at(x, z + 1), r = at(x + 1, z + 1), s = at(x + 1, z);
      const auto face = std::uint32_t(z * n + x) * 2u + 7919u;
      // Both triangles wind clockwise seen from above, as MeshBuilder expects, so they face up.
      for (const auto& [a, bb, c, k] : {std::tuple{p, q, r, 0u}, std::tuple{p, r, s, 1u}}) {
        // 0 for level ground, about 0.29 at 45 degrees, 1 for a vertical face.
        const float slope = 1 - std::abs(glm::normalize(glm::cross(bb - a, c - a)).y);
        // Measured against the terrain's own height range; hills above its top count as 1.
        const float h01 = std::clamp(((a.y + bb.y + c.y) / 3 - lo) / scale, 0.0f, 1.0f);
        const Vec4 col = ground_color(h01, slope, face + k);
        b.set_color({col.x, col.y, col.z, 1});
        b.triangle(a, bb, c);
      }
    }
  return b.build();
}

}  // namespace engine
