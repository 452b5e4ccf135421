#pragma once
// A half-line in world space: the cameras hand these to the ray casts.
#include "platform/core/math.hpp"

namespace engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point_at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
