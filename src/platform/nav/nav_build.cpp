/*
 * Turns terrains, triangles and solid boxes into Detour tile data, and derives the keys under
 * which a result can be found again. The input's bounds fix a grid of square tiles. Worker threads
 * share one read-only TileBuilder, which takes a tile from heightfield through regions and
 * contours to polygons. Terrain goes into the heightfield first, then solids, then triangles. A
 * tile that fails or has no walkable ground comes back empty and is dropped at the end.
 */
#include "platform/nav/nav_build.hpp"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {

using namespace nav_detail;

namespace {

// Detour's filter passes a polygon only if it shares a bit with the include mask, so walkable
// polygons need a flag other than zero.
constexpr unsigned short kWalkFlag = 1;

// Folds in a value's raw bytes one by one, so the order of add() calls and the exact type both
// matter. A type with padding must not be added: its spare bytes are not fixed.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
};

// Starts inside out, so the first point added sets both corners and valid() is false until then.
struct Bounds3 {
  Vec3 lo{1e30f}, hi{-1e30f};
  void add(const Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool valid() const { return lo.x <= hi.x; }
};

Bounds3 box_bounds(const OrientedBox& b) {
  Bounds3 out;
  // The bits of i choose the signs: i = 5 is the corner at +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(i & 1 ? b.half.x : -b.half.x, i & 2 ? b.half.y : -b.half.y,
                      i & 4 ? b.half.z : -b.half.z);
    out.add(b.center + b.rotation * corner);
  }
  return out;
}

// Where the vertical line through (x, z) runs inside the box, and whether it
// leaves through a face flat enough to stand on.
struct Crossing {
  float lo = -1e30f, hi = 1e30f;
  bool flat_top = false;
};
// Clips the line against the three pairs of faces in the box's own frame. The line starts at
// height 0 with a direction of unit length, so lo and hi are world heights: an unrotated box with
// centre y 2 and half height 1 gives 1 and 3.
bool cross_vertical(const OrientedBox& b, float x, float z, float cos_slope, Crossing& out) {
  const Quat inv = glm::inverse(b.rotation);
  const Vec3 o = inv * (Vec3(x, 0, z) - b.center), d = inv * Vec3(0, 1, 0);
  out = {};
  int exit_axis = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces, the line is between them along its whole length or misses the box;
    // dividing by d[i] would be meaningless.
    if (std::abs(d[i]) < 1e-6f) {
      if (std::abs(o[i]) > b.half[i]) return false;
      continue;
    }
    float t0 = (-b.half[i] - o[i]) / d[i], t1 = (b.half[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    out.lo = std::max(out.lo, t0);
    if (t1 < out.hi) out.hi = t1, exit_axis = i;
  }
  // exit_axis is the axis of the face the line leaves by, and this is the cosine of that face's
  // tilt. A box tipped by 30 degrees gives 0.87, which passes a 45 degree limit of 0.71.
  out.flat_top = std::abs(d[exit_axis]) >= cos_slope;
  return out.lo < out.hi;
}

Bounds3 input_bounds(const NavInput& in, const NavBuildSettings& s) {
  Bounds3 b;
  for (auto& t : in.terrains) {
    const float half = t.data->size() / 2;
    b.add(t.origin + Vec3(-half, t.data->min_height(), -half));
    b.add(t.origin + Vec3(half, t.data->max_height(), half));
  }
  for (auto& v : in.triangles) b.add(v);
  for (auto& s : in.solids) {
    const Bounds3 sb = box_bounds(s);
    b.add(sb.lo), b.add(sb.hi);
  }
  // The metre below lifts the lowest terrain off the bottom of the heightfield, where add_terrain
  // would skip it. Empty bounds stay invalid for the caller to see.
  if (b.valid()) {
    b.lo.y -= 1;
    b.hi.y += s.agent_height;
  }
  return b;
}

// Keeps references, so the input and settings must outlive it. build() writes nothing here, which
// lets several threads call it on one object.
struct TileBuilder {
  const NavInput& in;
  const NavBuildSettings& s;
  rcConfig base{};
  Vec3 origin{0};
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> tri_areas;
  std::vector<Bounds3> solid_bounds;

  TileBuilder(const NavInput& input, const NavBuildSettings& settings, const Bounds3& b)
      : in(input), s(settings) {
    rcConfig& c = base;
    c.cs = s.cell_size;
    c.ch = s.cell_height;
    c.walkableSlopeAngle = s.agent_max_slope;
    // Height and radius round up and climb rounds down, so the agent is not credited with more
    // than it can do: a climb of 0.9 in cells of 0.2 is 4.5, taken as 4.
    c.walkableHeight = int(std::ceil(s.agent_height / c.ch));
    c.walkableClimb = int(std::floor(s.agent_max_climb / c.ch));
    c.walkableRadius = int(std::ceil(s.agent_radius / c.cs));
    c.maxEdgeLen = int(s.edge_max_len / c.cs);
    c.maxSimplificationError = s.edge_max_error;
    // The settings give a region's side in cells, Recast wants its area: 8 becomes 64.
    c.minRegionArea = int(s.region_min_size * s.region_min_size);
    c.mergeRegionArea = int(s.region_merge_size * s.region_merge_size);
    c.maxVertsPerPoly = 6;
    c.tileSize = s.tile_size;
    // Each tile also sees a strip of its neighbours' ground, so erosion and regions near a seam do
    // not treat the tile's edge as a wall.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = s.detail_sample_dist * c.cs;
    c.detailSampleMaxError = s.detail_sample_max_error * c.ch;
    origin = b.lo;
    rcVcopy(c.bmin, &b.lo.x);
    rcVcopy(c.bmax, &b.hi.x);
    for (auto& v : in.triangles) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (int i = 0; i < int(in.triangles.size()); ++i) tris.push_back(i);
    // Flat enough either way up: a mesh's winding is not the navigation's business.
    const float cos_slope = std::cos(glm::radians(s.agent_max_slope));
    for (std::size_t i = 0; i + 2 < in.triangles.size(); i += 3) {
      const Vec3* v = &in.triangles[i];
      // The cross product is left unnormalised and the limit scaled by its length instead; a
      // triangle without area fails len > 0 and is not walkable.
      const Vec3 n = glm::cross(v[1] - v[0], v[2] - v[0]);
      const float len = glm::length(n);
      tri_areas.push_back(len > 0 && std::abs(n.y) >= cos_slope * len ? RC_WALKABLE_AREA
                                                                      : RC_NULL_AREA);
    }
    for (auto& sb : in.solids) solid_bounds.push_back(box_bounds(sb));
  }

  // Terrain columns go straight into the heightfield, one span per cell:
  // several times faster than rasterising its triangles.
  void add_terrain(rcContext& ctx, rcHeightfield& hf, const rcConfig& c) const {
    const float cos_slope = std::cos(glm::radians(s.agent_max_slope));
    for (auto& t : in.terrains)
      for (int z = 0; z < c.height; ++z)
        for (int x = 0; x < c.width; ++x) {
          const float wx = c.bmin[0] + (x + 0.5f) * c.cs, wz = c.bmin[2] + (z + 0.5f) * c.cs;
          const float lx = wx - t.origin.x, lz = wz - t.origin.z;
          if (!t.data->contains(lx, lz)) continue;
          const float h = t.origin.y + t.data->height_at(lx, lz);
          const int top = int(std::ceil((h - c.bmin[1]) / c.ch));
          if (top <= 0) continue;
          const bool walkable = t.data->normal_at(lx, lz).y >= cos_slope;
          // The span reaches down to 0, so there is no floor under the ground. The top is capped
          // at the highest value a span can store.
          rcAddSpan(&ctx, hf, x, z, 0, (unsigned short)std::min(top, RC_SPAN_MAX_HEIGHT),
                    walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, c.walkableClimb);
        }
  }

  // Solids fill their columns, so nothing walkable is left inside them (the
  // rasterised faces of a box would leave its hollow inside as floor).
  // After the terrain: a merged column takes the solid's top and its area.
  void add_solids(rcContext& ctx, rcHeightfield& hf, const rcConfig& c) const {
    const float cos_slope = std::cos(glm::radians(s.agent_max_slope));
    for (std::size_t i = 0; i < in.solids.size(); ++i) {
      const Bounds3& sb = solid_bounds[i];
      // Cell range of the box clipped to this tile; a box beside the tile leaves the range empty.
      const int x0 = std::max(0, int(std::floor((sb.lo.x - c.bmin[0]) / c.cs)));
      const int x1 = std::min(c.width - 1, int(std::floor((sb.hi.x - c.bmin[0]) / c.cs)));
      const int z0 = std::max(0, int(std::floor((sb.lo.z - c.bmin[2]) / c.cs)));
      const int z1 = std::min(c.height - 1, int(std::floor((sb.hi.z - c.bmin[2]) / c.cs)));
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          Crossing k;
          if (!cross_vertical(in.solids[i], c.bmin[0] + (x + 0.5f) * c.cs,
                              c.bmin[2] + (z + 0.5f) * c.cs, cos_slope, k))
            continue;
          // Rounds outward, and hi is at least lo + 1, so even a thin box fills one cell. Stopping
          // lo one short of the maximum leaves room for that.
          const int lo =
              std::clamp(int(std::floor((k.lo - c.bmin[1]) / c.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
          const int hi =
              std::clamp(int(std::ceil((k.hi - c.bmin[1]) / c.ch)), lo + 1, RC_SPAN_MAX_HEIGHT);
          rcAddSpan(&ctx, hf, x, z, (unsigned short)lo, (unsigned short)hi,
                    k.flat_top ? RC_WALKABLE_AREA : RC_NULL_AREA, c.walkableClimb);
        }
    }
  }

  // Builds one tile, border included. An empty TileData means either a failed step or nothing to
  // walk on; the caller treats both alike.
  TileData build(int tx, int tz) const {
    rcContext ctx(false);  // no logging or timers; one per thread
    rcConfig c = base;
    const float tile_w = c.tileSize * c.cs;
    // With the defaults a tile is 32 m wide and the border 4 cells, so tile 1 spans 30 to 66 m
    // from the origin: the 72 cells of c.width. Height limits stay those of the whole input.
    c.bmin[0] = base.bmin[0] + tx * tile_w - c.borderSize * c.cs;
    c.bmin[2] = base.bmin[2] + tz * tile_w - c.borderSize * c.cs;
    c.bmax[0] = base.bmin[0] + (tx + 1) * tile_w + c.borderSize * c.cs;
    c.bmax[2] = base.bmin[2] + (tz + 1) * tile_w + c.borderSize * c.cs;

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return {};
    add_terrain(ctx, *hf, c);
    add_solids(ctx, *hf, c);
    if (!tri_areas.empty())
      rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), tri_areas.data(),
                           int(tri_areas.size()), *hf, c.walkableClimb);
    // The order matters: the first filter makes low obstacles walkable, and the next two remove
    // ledges and spans without headroom, including those the first has just added.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf)) return {};
    hf.reset();
    // Pulls the walkable area in by the agent's radius, so a path for its centre keeps the body
    // clear of walls.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return {};
    // Monotone partitioning is the fastest; its long thin polygons suit open ground.
    if (!rcBuildRegionsMonotone(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea))
      return {};
    ContoursPtr cset(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset)) return {};
    if (cset->nconts == 0) return {};
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh) || pmesh->npolys == 0) return {};
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError,
                               *dmesh))
      return {};
    for (int i = 0; i < pmesh->npolys; ++i)
      pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    p.tileX = tx;
    p.tileY = tz;
    // Taken from the polygon mesh, not from c: Recast has already cut the border off these bounds,
    // and the vertices are relative to them.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return {};
    return TileData(data, size);
  }
};

// Smallest b for which 2^b is at least n: 5 gives 3, 1 gives 0.
int bits_for(int n) {
  int b = 0;
  while ((1 << b) < n) ++b;
  return b;
}

}  // namespace

// A new setting that shapes the mesh must be added here, or a mesh built with its old value would
// still match.
std::uint64_t NavBuildSettings::key() const {
  Hash h;
  h.add(cell_size), h.add(cell_height), h.add(agent_height), h.add(agent_radius);
  h.add(agent_max_climb), h.add(agent_max_slope), h.add(tile_size), h.add(edge_max_len);
  h.add(edge_max_error), h.add(region_min_size), h.add(region_merge_size);
  h.add(detail_sample_dist), h.add(detail_sample_max_error);
  return h.h;
}

std::uint64_t NavInput::key(const NavBuildSettings& s) const {
  Hash h;
  h.add(std::uint32_t(3));  // format of the built data
  h.add(s.key());
  for (auto& t : terrains) {
    h.add(t.data->recipe().key());
    h.add(t.origin);
  }
  // Obstacles to the centimetre: float noise must not defeat the cache.
  for (auto& v : triangles) h.add(glm::ivec3(glm::round(v * 100.0f)));
  h.add(std::uint32_t(solids.size()));
  for (auto& b : solids) {
    h.add(glm::ivec3(glm::round(b.center * 100.0f)));
    h.add(glm::ivec3(glm::round(b.half * 100.0f)));
    // A rotation and its negated quaternion turn the box alike but hash differently; that costs a
    // rebuild, not a wrong mesh.
    h.add(glm::ivec4(
        glm::round(Vec4(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w) * 1000.0f)));
  }
  return h.h;
}

BuiltNavMesh build_nav_tiles(const NavInput& input, const NavBuildSettings& settings, int threads) {
  BuiltNavMesh out;
  const Bounds3 b = input_bounds(input, settings);
  if (!b.valid()) return out;
  TileBuilder builder(input, settings, b);
  const float tile_w = settings.tile_size * settings.cell_size;
  const int tw = std::max(1, int(std::ceil((b.hi.x - b.lo.x) / tile_w)));
  const int th = std::max(1, int(std::ceil((b.hi.z - b.lo.z) / tile_w)));
  rcVcopy(out.params.orig, &b.lo.x);
  out.params.tileWidth = tile_w;
  out.params.tileHeight = tile_w;
  // Tile and polygon numbers share 22 bits of Detour's 32-bit references, the rest being left for
  // its salt. 100 tiles take 7 bits, which leaves 15, or 32768 polygons a tile.
  const int tile_bits = std::min(14, bits_for(tw * th));
  out.params.maxTiles = 1 << tile_bits;
  out.params.maxPolys = 1 << (22 - tile_bits);
  // Tiles are independent: threads take the next one until none are left.
  const int count = tw * th;
  // One slot per tile: threads write to different elements without a lock, and the tiles' order
  // does not depend on which thread finishes first.
  std::vector<TileData> slots(count);
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < count;) slots[i] = builder.build(i % tw, i / tw);
  };
  // hardware_concurrency() may return 0, hence the lower bound of one.
  if (threads <= 0) threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  threads = std::min(threads, count);
  std::vector<std::jthread> pool;
  // Starts at 1 because the calling thread works too.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  pool.clear();  // joins
  for (auto& t : slots)
    if (t.data) out.tiles.push_back(std::move(t));
  return out;
}

}  // namespace engine
