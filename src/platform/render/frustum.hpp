#pragma once
// The six planes of a camera's view volume, for skipping what it cannot see.
#include <array>

#include "platform/core/math.hpp"

namespace engine {

class Frustum {
 public:
  explicit Frustum(const Mat4& view_projection);
  bool sees_sphere(const Vec3& center, float radius) const;
  bool sees_box(const Vec3& min, const Vec3& max) const;

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace engine
