#include "platform/core/noise.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace engine {

float smooth_noise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // Wrapping every 256 keeps large inputs (hours of game time) inside the
  // lattice's precision; the seam is a whole-number point, so nothing jumps.
  x = std::fmod(x, 256.0f);
  y = std::fmod(y, 256.0f);
  const float n = stb_perlin_noise3(x, y, 0, 0, 0, 0);
  return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
