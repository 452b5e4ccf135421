// The game's generated pictures: the scope picture, the crosshair and a round
// dot, registered with the engine's picture art at start-up.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/picture_art.hpp"

namespace game {

namespace {

using engine::PictureArt;

void put(PictureArt& a, int x, int y, std::uint8_t v, std::uint8_t alpha) {
  auto* p = &a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4];
  p[0] = p[1] = p[2] = v;
  p[3] = alpha;
}

// The view through the scope, as wide as the screen: black all round, a soft
// dark rim inside the lens, a fine cross with thick posts towards the rim
// (the classic duplex reticle) and holdover marks below the centre.
void paint_scope(PictureArt& a) {
  const float cx = a.width / 2.0f, cy = a.height / 2.0f, r = a.height * 0.47f;
  const float fine = std::max(1.0f, a.height / 500.0f), post = fine * 3.5f;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float outside = std::clamp((d - r) / 2.0f, 0.0f, 1.0f);
      const float rim = std::clamp((d - r * 0.86f) / (r * 0.14f), 0.0f, 1.0f);
      bool line = (std::abs(dx) < fine || std::abs(dy) < fine) && d < r;
      line |= (std::abs(dx) < post && std::abs(dy) > r * 0.45f && d < r) ||
              (std::abs(dy) < post && std::abs(dx) > r * 0.45f && d < r);
      for (int k = 1; k <= 4; ++k)
        line |= std::abs(dy - k * r * 0.08f) < fine && std::abs(dx) < r * (0.05f - 0.008f * k);
      const float alpha = line ? 1.0f : std::max(outside, rim * rim * 0.85f);
      put(a, x, y, 0, static_cast<std::uint8_t>(alpha * 255));
    }
  }
}

void paint_crosshair(PictureArt& a) {
  const int c = a.width / 2;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const int dx = std::abs(x - c), dy = std::abs(y - c);
      const bool arm = (dx <= 1 && dy > 4) || (dy <= 1 && dx > 4);
      put(a, x, y, 255, arm ? 230 : 0);
    }
}

void paint_dot(PictureArt& a) {
  const float c = a.width / 2.0f;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      put(a, x, y, 255, static_cast<std::uint8_t>(std::clamp((1 - d) * 4, 0.0f, 1.0f) * 255));
    }
}

const bool registered = [] {
  engine::register_picture_art("Scope", 1024, 576, paint_scope);
  engine::register_picture_art("Crosshair", 64, 64, paint_crosshair);
  engine::register_picture_art("Dot", 32, 32, paint_dot);
  return true;
}();

}  // namespace

}  // namespace game
