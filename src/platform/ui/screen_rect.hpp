#pragma once
// A rectangle on the screen in pixels, origin at the bottom left (like the pointer).
#include "platform/core/math.hpp"

namespace engine {

struct ScreenRect {
  Vec2 min{0};
  Vec2 max{0};
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
