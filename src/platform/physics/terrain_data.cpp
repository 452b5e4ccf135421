/*
 * Builds a square grid of heights from layered noise and answers height and normal queries by
 * interpolating it. Reading a recipe rejects oversized values, while the constructor raises
 * undersized ones before sampling. get() shares live terrains through a mutex-guarded cache of
 * weak pointers, so a terrain is freed once its last user lets go.
 */
#include "platform/physics/terrain_data.hpp"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/data/fields.hpp"

namespace engine {

// Far past any real terrain, and still built in seconds, not minutes.
constexpr float kMaxSize = 20000;
// Samples, not cells: 4097 a side make 4096 cells and about 67 MB of floats.
constexpr int kMaxResolution = 4097;
constexpr int kMaxOctaves = 16;

void TerrainRecipe::fields(Fields& f) {
  f("size", size)("resolution", resolution)("seed", seed)("heightScale", height_scale);
  f("featureSize", feature_size)("octaves", octaves)("flatRadius", flat_radius);
  if (!f.reading()) return;
  // Written as a negated comparison so that NaN is rejected too.
  if (!(size <= kMaxSize)) throw FieldError("size", "at most 20000 metres");
  if (resolution > kMaxResolution) throw FieldError("resolution", "at most 4097 samples a side");
  if (octaves > kMaxOctaves) throw FieldError("octaves", "at most 16");
}

std::uint64_t TerrainRecipe::key() const {
  // FNV-1a over the values, each as its exact bits.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  // Fields are mixed one at a time, which keeps padding bytes out of the hash. A new field that
  // shapes the terrain belongs here as well.
  mix(&size, sizeof size);
  mix(&resolution, sizeof resolution);
  mix(&seed, sizeof seed);
  mix(&height_scale, sizeof height_scale);
  mix(&feature_size, sizeof feature_size);
  mix(&octaves, sizeof octaves);
  mix(&flat_radius, sizeof flat_radius);
  return h;
}

TerrainData::TerrainData(const TerrainRecipe& recipe) : recipe_(recipe) {
  // One sample a side would make cell_size() divide by zero. The raised values are stored in
  // recipe_ because noise() and the queries read them there.
  recipe_.resolution = std::max(2, recipe_.resolution);
  recipe_.size = std::max(1.0f, recipe_.size);
  const int n = recipe_.resolution;
  heights_.resize(std::size_t(n) * n);
  const float half = recipe_.size / 2, cell = cell_size();
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix)
      heights_[std::size_t(iz) * n + ix] = noise(ix * cell - half, iz * cell - half);
  auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  min_height_ = *lo;
  max_height_ = *hi;
}

std::shared_ptr<const TerrainData> TerrainData::get(const TerrainRecipe& recipe) {
  static std::mutex mutex;
  static std::map<std::uint64_t, std::weak_ptr<const TerrainData>> cache;
  // Held while building too, so threads asking at the same time wait instead of building the same
  // terrain twice.
  std::lock_guard lock(mutex);
  auto& slot = cache[recipe.key()];
  // The key is only a hash, so the recipes themselves are compared; on a mismatch the slot is
  // replaced and holders of the old terrain keep it.
  if (auto alive = slot.lock(); alive && alive->recipe() == recipe) return alive;
  auto made = std::make_shared<const TerrainData>(recipe);
  slot = made;
  return made;
}

float TerrainData::noise(float x, float z) const {
  // Octaves of seeded Perlin noise, remapped to [0, 1]; the seed's high bits
  // shift the sampling plane because the library's seed only takes 8 bits.
  const int seed = recipe_.seed;
  // Seeds 1 and 257 share their low byte but sample planes 0.5 and 0.87, so they give different
  // terrain.
  const float plane = float((seed >> 8) & 0xffff) * 0.37f + 0.5f;
  float freq = 1.0f / std::max(1.0f, recipe_.feature_size), amp = 1, sum = 0, norm = 0;
  for (int o = 0; o < std::max(1, recipe_.octaves); ++o) {
    // Each octave halves both width and strength: a feature size of 120 continues with 60, 30, 15.
    // Dividing by norm later undoes the growth of the sum.
    sum += amp * stb_perlin_noise3_seed(x * freq, plane, z * freq, 0, 0, 0, (seed + o) & 0xff);
    norm += amp;
    amp *= 0.5f;
    freq *= 2.0f;
  }
  // The factor 1.6 stretches the contrast: an average of 0.25 becomes 0.7, and beyond 0.625 either
  // way the clamp cuts in.
  float h = std::clamp(0.5f + 0.5f * sum / norm * 1.6f, 0.0f, 1.0f);
  if (recipe_.flat_radius > 0) {
    // Ease towards mid height near the centre.
    const float d = std::sqrt(x * x + z * z) / recipe_.flat_radius;
    // Flat up to the radius, full noise from twice the radius. With radius 20, a point 30 out has
    // t = 0.5 and s = 0.5, so half its deviation remains.
    const float t = std::clamp(d - 1.0f, 0.0f, 1.0f);
    const float s = t * t * (3 - 2 * t);
    h = 0.5f + (h - 0.5f) * s;
  }
  return h * recipe_.height_scale;
}

float TerrainData::sample(int ix, int iz) const {
  const int n = recipe_.resolution;
  ix = std::clamp(ix, 0, n - 1);
  iz = std::clamp(iz, 0, n - 1);
  return heights_[std::size_t(iz) * n + ix];
}

bool TerrainData::contains(float x, float z) const {
  const float half = recipe_.size / 2;
  return x >= -half && x <= half && z >= -half && z <= half;
}

float TerrainData::height_at(float x, float z) const {
  // Matches the triangles of the collision heightfield: each cell is split
  // along the diagonal from its (0,0) to its (1,1) corner.
  const float half = recipe_.size / 2, cell = cell_size();
  const float gx = std::clamp((x + half) / cell, 0.0f, float(recipe_.resolution - 1));
  const float gz = std::clamp((z + half) / cell, 0.0f, float(recipe_.resolution - 1));
  // Keeps the far edge in the last cell: at resolution 257, gx = 256 gives ix = 255 and fx = 1.
  const int ix = std::min(int(gx), recipe_.resolution - 2);
  const int iz = std::min(int(gz), recipe_.resolution - 2);
  const float fx = gx - ix, fz = gz - iz;
  const float h00 = sample(ix, iz), h10 = sample(ix + 1, iz);
  const float h01 = sample(ix, iz + 1), h11 = sample(ix + 1, iz + 1);
  // Both formulas agree where fx equals fz, so there is no step across the diagonal.
  if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
  return h00 + (h01 - h00) * fz + (h11 - h01) * fx;
}

Vec3 TerrainData::normal_at(float x, float z) const {
  const float e = cell_size() * 0.5f;
  const float dx = height_at(x + e, z) - height_at(x - e, z);
  const float dz = height_at(x, z + e) - height_at(x, z - e);
  // The heights are taken one cell apart in total, hence 2 * e as the upward part; level ground
  // gives (0, 1, 0).
  return glm::normalize(Vec3(-dx, 2 * e, -dz));
}

}  // namespace engine
