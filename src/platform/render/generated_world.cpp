#include "platform/render/generated_world.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {

namespace {

GeneratedWorld::HeightSource& height_source() {
  static GeneratedWorld::HeightSource s;
  return s;
}

Color ground_color(float height01, float slope) {
  const Color grass{0.36f, 0.5f, 0.22f, 1}, dry{0.62f, 0.58f, 0.34f, 1},
      rock{0.45f, 0.42f, 0.38f, 1};
  auto mix = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  const Color base = mix(grass, dry, std::clamp(height01 * 1.4f - 0.3f, 0.0f, 1.0f));
  return mix(base, rock, std::clamp((slope - 0.35f) * 3, 0.0f, 1.0f));
}

std::shared_ptr<const Mesh> tree_mesh() {
  static const auto m = [] {
    MeshBuilder b;
    b.set_color({0.4f, 0.27f, 0.15f, 1});
    const auto cyl = [&](float r0, float r1, float y0, float y1, int n) {
      for (int i = 0; i < n; ++i) {
        const float a0 = 6.2832f * i / n, a1 = 6.2832f * (i + 1) / n;
        const Vec3 p0{r0 * std::cos(a0), y0, r0 * std::sin(a0)},
            p1{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
        const Vec3 q0{r1 * std::cos(a0), y1, r1 * std::sin(a0)},
            q1{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
        if (r1 > 0) {
          b.quad(p0, q0, q1, p1);
        } else {
          b.triangle(p0, q0, p1);
        }
      }
    };
    cyl(0.25f, 0.18f, 0, 2.2f, 5);
    b.set_color({0.16f, 0.36f, 0.17f, 1});
    cyl(2.0f, 0, 1.6f, 5.0f, 6);
    b.set_color({0.2f, 0.42f, 0.2f, 1});
    cyl(1.5f, 0, 3.6f, 7.0f, 6);
    return b.build();
  }();
  return m;
}

std::shared_ptr<const Mesh> rock_mesh() {
  static const auto m = [] {
    MeshBuilder b;
    b.set_color({0.5f, 0.48f, 0.45f, 1});
    const Vec3 top{0, 0.9f, 0};
    const int n = 5;
    for (int i = 0; i < n; ++i) {
      const float a0 = 6.2832f * i / n, a1 = 6.2832f * (i + 1) / n;
      const Vec3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)};
      const Vec3 m0 = p0 * 0.7f + Vec3(0, 0.6f, 0), m1 = p1 * 0.7f + Vec3(0, 0.6f, 0);
      b.quad(p0, m0, m1, p1);
      b.triangle(m0, top, m1);
    }
    return b.build();
  }();
  return m;
}

std::shared_ptr<const Mesh> grass_mesh() {
  static const auto m = [] {
    MeshBuilder b;
    b.set_color({0.42f, 0.58f, 0.25f, 1});
    // Two crossed blades, each side drawn, since culling would hide half.
    for (const Vec3 side : {Vec3(0.3f, 0, 0), Vec3(0, 0, 0.3f)}) {
      const Vec3 tip{side.z * 0.3f, 0.6f, side.x * 0.3f};
      b.triangle(-side, tip, side);
      b.triangle(side, tip, -side);
    }
    return b.build();
  }();
  return m;
}

}  // namespace

void GeneratedWorld::fields(Fields& f) {
  f("size", size)("resolution", resolution)("seed", seed)("heightScale", heightScale)(
      "featureSize", featureSize)("flatRadius", flatRadius)("chunks", chunks)("trees", trees)(
      "rocks", rocks)("grass", grass)("grassDistance", grassDistance);
}

void GeneratedWorld::set_height_source(HeightSource source) { height_source() = std::move(source); }

float GeneratedWorld::height_at(float x, float z) const {
  if (auto& s = height_source()) return s(x, z);
  const Vec3 o = transform().position();
  const float lx = x - o.x, lz = z - o.z;
  const float n = stb_perlin_fbm_noise3(lx / featureSize, static_cast<float>(seed) * 0.37f,
                                        lz / featureSize, 2.0f, 0.5f, 5);
  float h = (n * 0.5f + 0.5f) * heightScale;
  if (flatRadius > 0) {
    const float d = std::sqrt(lx * lx + lz * lz);
    const float t = glm::smoothstep(flatRadius, flatRadius * 2, d);
    h = glm::mix(heightScale * 0.3f, h, t);
  }
  return o.y + h;
}

void GeneratedWorld::on_created() {
  chunks = std::max(1, chunks);
  resolution = std::max(2, resolution);
  build_terrain();
  build_scatter();
}

void GeneratedWorld::build_terrain() {
  const Vec3 o = transform().position();
  const int cells = resolution - 1;
  const float cell = size / cells;
  const int per_chunk = std::max(1, cells / chunks);
  for (int cz = 0; cz < cells; cz += per_chunk) {
    for (int cx = 0; cx < cells; cx += per_chunk) {
      MeshBuilder b;
      for (int z = cz; z < std::min(cells, cz + per_chunk); ++z) {
        for (int x = cx; x < std::min(cells, cx + per_chunk); ++x) {
          auto at = [&](int ix, int iz) {
            const float wx = o.x - size / 2 + ix * cell, wz = o.z - size / 2 + iz * cell;
            return Vec3(wx - o.x, height_at(wx, wz) - o.y, wz - o.z);
          };
          const Vec3 a = at(x, z), b0 = at(x, z + 1), c = at(x + 1, z + 1), d = at(x + 1, z);
          const float mid = (a.y + c.y) * 0.5f / std::max(heightScale, 1e-3f);
          const float slope = 1 - std::abs(glm::normalize(glm::cross(b0 - a, c - a)).y);
          b.set_color(ground_color(mid, slope));
          b.quad(a, b0, c, d);
        }
      }
      auto& chunk = scene().create_object("TerrainChunk", &object());
      chunk.add_component<MeshFilter>().set_mesh(b.build());
      chunk.add_component<MeshRenderer>().color = {1, 1, 1, 1};
    }
  }
}

void GeneratedWorld::build_scatter() {
  // Its own generator: dressing the world must not change the game's random sequence.
  std::mt19937 rng(static_cast<std::uint32_t>(seed) * 2654435761u);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f), unit(0, 1);
  const Vec3 o = transform().position();
  const float chunk_size = size / chunks;
  auto scatter = [&](const char* name, std::shared_ptr<const Mesh> mesh, int count, float min_scale,
                     float max_scale, float max_distance, float keep_out) {
    std::vector<std::vector<Mat4>> per_chunk(std::size_t(chunks) * chunks);
    for (int i = 0; i < count; ++i) {
      const float x = o.x + u(rng) * size * 0.98f, z = o.z + u(rng) * size * 0.98f;
      const float s = min_scale + (max_scale - min_scale) * unit(rng);
      const float yaw = unit(rng) * 360;
      if (std::hypot(x - o.x, z - o.z) < keep_out) continue;
      const int ix = std::clamp(int((x - o.x + size / 2) / chunk_size), 0, chunks - 1);
      const int iz = std::clamp(int((z - o.z + size / 2) / chunk_size), 0, chunks - 1);
      per_chunk[std::size_t(iz) * chunks + ix].push_back(
          glm::translate(Mat4(1), Vec3(x, height_at(x, z) - 0.05f, z)) *
          glm::rotate(Mat4(1), glm::radians(yaw), kUp) * glm::scale(Mat4(1), Vec3(s)));
    }
    for (auto& placements : per_chunk) {
      if (placements.empty()) continue;
      auto& batch = scene().create_object(name, &object()).add_component<InstancedMesh>();
      batch.set(mesh, std::move(placements));
      batch.maxDistance = max_distance;
    }
  };
  scatter("Trees", tree_mesh(), trees, 0.8f, 1.5f, 0, flatRadius);
  scatter("Rocks", rock_mesh(), rocks, 0.4f, 1.6f, 0, flatRadius * 0.5f);
  scatter("Grass", grass_mesh(), grass, 0.7f, 1.3f, grassDistance, 0);
}

ENGINE_REGISTER_COMPONENT(GeneratedWorld);

}  // namespace engine
