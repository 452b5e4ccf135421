#pragma once
// Building the navigation mesh: walkable ground from terrains and marked
// colliders, rasterised by Recast tile by tile into Detour tile data.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/nav/recast_owners.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/terrain_data.hpp"

namespace engine {

struct NavBuildSettings {
  float cell_size = 0.5f;
  float cell_height = 0.2f;
  float agent_height = 2.0f;
  float agent_radius = 0.5f;
  float agent_max_climb = 0.9f;
  float agent_max_slope = 45;  // degrees
  int tile_size = 64;          // cells
  float edge_max_len = 12;
  float edge_max_error = 1.3f;
  float region_min_size = 8;
  float region_merge_size = 20;
  float detail_sample_dist = 12;  // cells; coarse will do: agents stand on the terrain itself
  float detail_sample_max_error = 1;
  std::uint64_t key() const;
};

// What the mesh is built from.
struct NavInput {
  struct Terrain {
    std::shared_ptr<const TerrainData> data;
    Vec3 origin{0};  // world position of the terrain's centre at height 0
  };
  std::vector<Terrain> terrains;
  std::vector<Vec3> triangles;      // world space, three per triangle
  std::vector<OrientedBox> solids;  // filled from bottom to top; a flat top is ground
  std::uint64_t key(const NavBuildSettings& s) const;
  bool empty() const { return terrains.empty() && triangles.empty() && solids.empty(); }
};

struct BuiltNavMesh {
  dtNavMeshParams params{};
  std::vector<nav_detail::TileData> tiles;
};

// Builds every tile, on up to `threads` threads (0: as many as the machine
// has, within reason); an input with nothing walkable gives no tiles.
BuiltNavMesh build_nav_tiles(const NavInput& input, const NavBuildSettings& settings,
                             int threads = 0);

}  // namespace engine
