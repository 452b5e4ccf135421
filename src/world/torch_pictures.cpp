// The torch button's two icons: a torch seen from the side, its beam lit when
// on and its lens dark when off. Registered with the engine's picture art.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/picture_art.hpp"

namespace game {

namespace {

using engine::PictureArt;

void put(PictureArt& a, int x, int y, const float (&rgb)[3], float alpha) {
  auto* p = &a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4];
  for (int i = 0; i < 3; ++i)
    p[i] = static_cast<std::uint8_t>(std::clamp(rgb[i], 0.0f, 1.0f) * 255);
  p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255);
}

void paint_torch(PictureArt& a, bool lit) {
  const float body[3] = {0.85f, 0.8f, 0.7f}, lens_on[3] = {1, 0.92f, 0.55f},
              lens_off[3] = {0.25f, 0.25f, 0.25f}, beam[3] = {1, 0.95f, 0.7f};
  const float s = static_cast<float>(a.width);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const float u = (x + 0.5f) / s, v = (y + 0.5f) / s - 0.5f;
      put(a, x, y, body, 0);
      if (u > 0.12f && u < 0.42f && std::abs(v) < 0.08f) put(a, x, y, body, 1);  // handle
      if (u >= 0.42f && u < 0.55f && std::abs(v) < 0.08f + (u - 0.42f) * 0.9f)
        put(a, x, y, body, 1);  // head
      if (u >= 0.55f && u < 0.58f && std::abs(v) < 0.2f) put(a, x, y, lit ? lens_on : lens_off, 1);
      if (lit && u >= 0.6f && u < 0.92f && std::abs(v) < 0.2f + (u - 0.6f) * 0.6f)
        put(a, x, y, beam, 0.55f * (1 - (u - 0.6f) / 0.32f));
    }
  }
}

const bool registered = [] {
  engine::register_picture_art("TorchOn", 64, 64, [](PictureArt& a) { paint_torch(a, true); });
  engine::register_picture_art("TorchOff", 64, 64, [](PictureArt& a) { paint_torch(a, false); });
  return true;
}();

}  // namespace

}  // namespace game
