#pragma once
// The land beyond the hunting grounds: a coarse ring of hills round the terrain,
// for the look only (nothing there is hit or walked on), so that the world does
// not end at a visible edge. Its inner edge sits just under the terrain's border.
#include <memory>

#include "platform/physics/terrain_data.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

// In the terrain's local space; reach is how far out from the border it goes.
std::shared_ptr<const Mesh> build_horizon_mesh(const TerrainData& terrain, float reach, int seed);

// The ground's colour by relative height (0 lowest .. 1 highest) and slope
// (1 - normal.y), with a little jitter per face.
Vec4 ground_color(float height01, float slope, std::uint32_t face);

}  // namespace engine
