#pragma once
// A generated landscape: a square grid of heights from seeded noise. The
// terrain collider, the renderer and the navigation mesh all read the same
// data, so the ground an animal walks on is the ground a bullet hits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class Fields;

// Everything that decides the heights. Two equal recipes give equal terrains.
struct TerrainRecipe {
  float size = 400;      // metres along x and z
  int resolution = 257;  // height samples along each side
  int seed = 1;
  float height_scale = 30;   // metres between the lowest and the highest possible point
  float feature_size = 120;  // metres across the largest hills
  int octaves = 5;
  // Flattens the middle of the map, where the player stands, to this radius (0: none).
  float flat_radius = 0;

  void fields(Fields& f);
  std::uint64_t key() const;  // a stable hash, for caches
  friend bool operator==(const TerrainRecipe&, const TerrainRecipe&) = default;
};

// Heights in terrain-local coordinates: x and z run from -size/2 to size/2
// around the terrain object's position, y from 0 to height_scale above it.
class TerrainData {
 public:
  explicit TerrainData(const TerrainRecipe& recipe);

  // Built once per recipe and shared by everyone who asks.
  static std::shared_ptr<const TerrainData> get(const TerrainRecipe& recipe);

  const TerrainRecipe& recipe() const { return recipe_; }
  int resolution() const { return recipe_.resolution; }
  float size() const { return recipe_.size; }
  float cell_size() const { return recipe_.size / float(recipe_.resolution - 1); }
  float min_height() const { return min_height_; }
  float max_height() const { return max_height_; }

  // Row-major samples, row = z index, column = x index.
  const std::vector<float>& heights() const { return heights_; }
  float sample(int ix, int iz) const;

  // Bilinear height and the surface normal at a local point; clamped at the edges.
  float height_at(float x, float z) const;
  Vec3 normal_at(float x, float z) const;
  bool contains(float x, float z) const;

 private:
  float noise(float x, float z) const;

  TerrainRecipe recipe_;
  std::vector<float> heights_;
  float min_height_ = 0;
  float max_height_ = 0;
};

}  // namespace engine
