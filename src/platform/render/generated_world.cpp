/*
 * Puts a visible landscape over a terrain's heights when the component is created. on_created
 * finds the ground, places the listed objects on it, then, unless headless, creates child objects
 * for ground chunks, scattered batches and the horizon. These three builders measure from the same
 * origin, the terrain's position plus its centre, and count each object made in built_parts_.
 * coarse_chunk supplies a chunk's far versions, linked through `coarser`, which detail_at steps
 * through when drawing.
 */
#include "platform/render/generated_world.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <tuple>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/render/mesh_library.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/world_horizon.hpp"

namespace engine {

namespace {

// A chunk of ground in cells of step x step samples. Cells on the chunk's border
// fan out to every sample along it, so a neighbour drawn finer or coarser meets
// it edge to edge with no crack.
std::shared_ptr<Mesh> coarse_chunk(const TerrainData& d, int x0, int z0, int x1, int z1, int step) {
  const float cell = d.cell_size(), half = d.size() / 2;
  // The floor keeps flat ground, where highest equals lowest, from dividing by zero.
  const float lo = d.min_height(), range = std::max(d.max_height() - lo, 1e-3f);
  auto at = [&](int ix, int iz) {
    return Vec3(ix * cell - half, d.sample(ix, iz), iz * cell - half);
  };
  MeshBuilder b;
  std::vector<Vec3> ring;
  // The side from (ax, az) to (bx, bz), every sample of it on the chunk's border.
  auto side = [&](int ax, int az, int bx, int bz, bool border) {
    // The start is included and the end left to the next side, so no corner repeats. On the border
    // n is the side's length in samples, so the integer steps hit each one; elsewhere only the
    // start corner is added.
    const int n = border ? std::max(std::abs(bx - ax), std::abs(bz - az)) : 1;
    for (int i = 0; i < n; ++i) ring.push_back(at(ax + (bx - ax) * i / n, az + (bz - az) * i / n));
  };
  for (int z = z0; z < z1; z += step) {
    for (int x = x0; x < x1; x += step) {
      const int xe = std::min(x + step, x1), ze = std::min(z + step, z1);
      ring.clear();
      side(x, z, x, ze, x == x0);
      side(x, ze, xe, ze, ze == z1);
      side(xe, ze, xe, z, xe == x1);
      side(xe, z, x, z, z == z0);
      const auto face = std::uint32_t(z * d.resolution() + x) * 2u;
      auto triangle = [&](const Vec3& p, const Vec3& q, const Vec3& r, std::uint32_t k) {
        const float slope = 1 - std::abs(glm::normalize(glm::cross(q - p, r - p)).y);
        const Vec4 col = ground_color(((p.y + q.y + r.y) / 3 - lo) / range, slope, face + k);
        b.set_color({col.x, col.y, col.z, 1});
        b.triangle(p, q, r);
      };
      // At step 2 a full inner cell has 4 points, one on a single border 5 and one in a chunk's
      // corner 6; more than 4 take the fan below.
      if (ring.size() == 4) {  // inside the chunk: the collider's own split
        triangle(ring[0], ring[1], ring[2], 0);
        triangle(ring[0], ring[2], ring[3], 1);
        continue;
      }
      // The mean of the rim points is the fan's hub; the modulo below joins the last point to the
      // first.
      Vec3 mid{0};
      for (const Vec3& p : ring) mid += p;
      mid /= float(ring.size());
      for (std::size_t i = 0; i < ring.size(); ++i)
        triangle(mid, ring[i], ring[(i + 1) % ring.size()], std::uint32_t(i));
    }
  }
  return b.build();
}

// A mesh cut into pie slices round its origin, by where each triangle's middle lies.
std::vector<std::shared_ptr<Mesh>> sectors(const Mesh& m, int count) {
  std::vector<MeshBuilder> parts(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    const Vec3 mid = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3.0f;
    // Angles from -pi to pi become 0 to 1: with 8 slices, a middle on +x gives 0.5 and slice 4. An
    // angle of exactly pi gives 8, which the clamp brings back to 7.
    const float turn = (std::atan2(mid.z, mid.x) + glm::pi<float>()) / glm::two_pi<float>();
    auto& b = parts[std::size_t(std::clamp(int(turn * count), 0, count - 1))];
    const Vec4 c = to_vec4(m.face_color(i / 3));  // comes back as the same bytes
    b.set_color({c.x, c.y, c.z, c.w});
    b.triangle(m.positions[i], m.positions[i + 1], m.positions[i + 2]);
  }
  std::vector<std::shared_ptr<Mesh>> out;
  for (auto& b : parts)
    if (b.vertex_count() > 0) out.push_back(b.build());
  return out;
}

}  // namespace

void Scatter::fields(Fields& f) {
  f("name", name)("mesh", mesh)("count", count)("minScale", minScale)("maxScale", maxScale);
  f("maxDistance", maxDistance)("keepOut", keepOut)("maxSlope", maxSlope)("detail", detail);
}

void GeneratedWorld::fields(Fields& f) {
  f("terrain", terrain)("seed", seed)("chunks", chunks)("scatter", scatter);
  f("horizon", horizon)("placeOnGround", placeOnGround);
}

TerrainCollider* GeneratedWorld::ground() const {
  // The terrain named here wins over one on this object; the result is null when there is neither.
  if (terrain) return terrain.get();
  return object().get_component<TerrainCollider>();
}

float GeneratedWorld::height_at(const Vec3& world) const {
  const TerrainCollider* t = ground();
  return t ? t->height_at(world) : world.y;
}

void GeneratedWorld::on_created() {
  TerrainCollider* t = ground();
  if (!t) {
    log_error("GeneratedWorld on '" + object().name() +
              "': no terrain collider in 'terrain' or on the object; nothing built");
    return;
  }
  // Only after the ground check: with no terrain, height_at returns the point's own y, and adding
  // that would double it.
  place_objects();
  if (Engine::exists() && Engine::current().options().headless) return;
  // At least one, since build_terrain and build_scatter divide by it.
  chunks = std::max(1, chunks);
  build_terrain(*t);
  build_scatter(*t);
  if (horizon > 0) build_horizon(*t);
}

void GeneratedWorld::place_objects() {
  for (const ObjectRef& r : placeOnGround) {
    if (!r) continue;
    Transform& tr = r->transform();
    Vec3 p = tr.position();
    // An object written at y 2 over ground at 12 ends at 14. Running this again would add the
    // ground height a second time.
    p.y += height_at(p);
    tr.set_position(p);
  }
}

void GeneratedWorld::build_terrain(const TerrainCollider& t) {
  const TerrainData& d = *t.data();
  const Vec3 origin = t.transform().position() + t.center;
  const int cells = d.resolution() - 1;
  const float cell = d.cell_size(), half = d.size() / 2;
  const float lo = d.min_height(), range = std::max(d.max_height() - lo, 1e-3f);
  // Rounded up so the chunks cover every cell: 100 cells in 8 chunks give 13 a side, the last only
  // 9. With fewer cells than chunks it is 1, and fewer chunks are made.
  const int per_chunk = std::max(1, (cells + chunks - 1) / chunks);
  auto at = [&](int ix, int iz) {
    return Vec3(ix * cell - half, d.sample(ix, iz), iz * cell - half);
  };
  for (int cz = 0; cz < cells; cz += per_chunk) {
    for (int cx = 0; cx < cells; cx += per_chunk) {
      MeshBuilder b;
      const int x1 = std::min(cells, cx + per_chunk), z1 = std::min(cells, cz + per_chunk);
      b.reserve(std::size_t(x1 - cx) * std::size_t(z1 - cz) * 2);
      for (int z = cz; z < z1; ++z) {
        for (int x = cx; x < x1; ++x) {
          // The collider's own split: along the diagonal from (x, z) to (x+1, z+1).
          const Vec3 a = at(x, z), b0 = at(x, z + 1), c = at(x + 1, z + 1), e = at(x + 1, z);
          const auto face = std::uint32_t(z * cells + x) * 2u;
          for (const auto& [p, q, r, k] : {std::tuple{a, b0, c, 0u}, std::tuple{a, c, e, 1u}}) {
            // The normal's y is 1 on level ground, so slope runs from 0 there to 1 on a vertical
            // face; abs makes the winding irrelevant.
            const float slope = 1 - std::abs(glm::normalize(glm::cross(q - p, r - p)).y);
            const float h01 = ((p.y + q.y + r.y) / 3 - lo) / range;
            const Vec4 col = ground_color(h01, slope, face + k);
            b.set_color({col.x, col.y, col.z, 1});
            b.triangle(p, q, r);
          }
        }
      }
      // Farther chunks are drawn with half and a quarter of the samples.
      auto mesh = b.build();
      auto half_mesh = coarse_chunk(d, cx, cz, x1, z1, 2);
      half_mesh->coarser = coarse_chunk(d, cx, cz, x1, z1, 4);
      // In the mesh's own units: with cells of 2, half the samples take over beyond 30 and a
      // quarter beyond 80. Each link is set before its mesh is moved on.
      half_mesh->coarser_beyond = cell * 40;
      mesh->coarser = std::move(half_mesh);
      mesh->coarser_beyond = cell * 15;
      auto& chunk = scene().create_object("TerrainChunk", &object());
      chunk.transform().set_position(origin);
      // Unrotated, like build_scatter's placements, which are plain offsets from the same origin.
      chunk.transform().set_rotation(identity_rotation());
      chunk.add_component<MeshFilter>().set_mesh(std::move(mesh));
      chunk.add_component<MeshRenderer>().color = {1, 1, 1, 1};
      ++built_parts_;
    }
  }
}

void GeneratedWorld::build_horizon(const TerrainCollider& t) {
  // In slices round the middle, so the camera's culling skips those behind it.
  for (auto& slice : sectors(*build_horizon_mesh(*t.data(), horizon, seed), 8)) {
    auto& ring = scene().create_object("Horizon", &object());
    // The slices were cut round the mesh's own origin, which this puts at the terrain's centre.
    ring.transform().set_position(t.transform().position() + t.center);
    ring.transform().set_rotation(identity_rotation());
    ring.add_component<MeshFilter>().set_mesh(std::move(slice));
    ring.add_component<MeshRenderer>().color = {1, 1, 1, 1};
    ++built_parts_;
  }
}

void GeneratedWorld::build_scatter(const TerrainCollider& t) {
  // Its own generator: dressing the world must not change the game's random sequence.
  std::mt19937 rng(static_cast<std::uint32_t>(seed) * 2654435761u);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f), unit(0, 1);
  const TerrainData& d = *t.data();
  const Vec3 origin = t.transform().position() + t.center;
  const float size = d.size(), chunk_size = size / chunks;
  for (const Scatter& kind : scatter) {
    std::shared_ptr<const Mesh> mesh = named_mesh(kind.mesh);
    if (!mesh) {
      log_error("GeneratedWorld on '" + object().name() + "': no mesh named '" + kind.mesh +
                "' to scatter; " + kind.name + " left out");
      continue;
    }
    std::vector<std::vector<Mat4>> per_chunk(std::size_t(chunks) * chunks);
    for (int i = 0; i < kind.count; ++i) {
      // Position, scale and yaw are all drawn before any test, so changing keepOut or maxSlope
      // leaves the other placements where they were. The 0.98 keeps them off the border: a size of
      // 200 gives at most 98 from the centre on each axis.
      const float x = u(rng) * size * 0.98f, z = u(rng) * size * 0.98f;
      const float s = kind.minScale + (kind.maxScale - kind.minScale) * unit(rng);
      const float yaw = unit(rng) * 360;
      if (std::hypot(x, z) < kind.keepOut) continue;
      if (1 - d.normal_at(x, z).y > kind.maxSlope) continue;
      // An x of 98 with size 200 and 8 chunks gives 198 / 25, so chunk 7.
      const int ix = std::clamp(int((x + size / 2) / chunk_size), 0, chunks - 1);
      const int iz = std::clamp(int((z + size / 2) / chunk_size), 0, chunks - 1);
      const Vec3 at = origin + Vec3(x, d.height_at(x, z) - 0.05f, z);
      // Placements stay in the order drawn, so the leading share that collect_view takes of
      // thinned detail is spread over the chunk. Scale applies first, then yaw, then the move.
      per_chunk[std::size_t(iz) * chunks + ix].push_back(
          glm::translate(Mat4(1), at) * glm::rotate(Mat4(1), glm::radians(yaw), kUp) *
          glm::scale(Mat4(1), Vec3(s)));
    }
    for (auto& placements : per_chunk) {
      if (placements.empty()) continue;
      auto& batch = scene().create_object(kind.name, &object()).add_component<InstancedMesh>();
      batch.set(mesh, std::move(placements));
      batch.maxDistance = kind.maxDistance;
      batch.detail = kind.detail;
      ++built_parts_;
    }
  }
}

ENGINE_REGISTER_COMPONENT(GeneratedWorld);

}  // namespace engine
