#include "platform/core/math.hpp"

#include <cmath>
#include <glm/gtx/component_wise.hpp>
#include <optional>

namespace engine {

Quat euler_degrees(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

static float wrap_degrees(float a) {
  // fmod gives back an angle inside a turn as it is (sign and all): no call for it.
  if (!(std::fabs(a) < 360.0f)) a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

Vec3 to_euler_degrees(const Quat& q) {
  // Inverse of euler_degrees (R = Ry * Rx * Rz), read off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -m[2][1];  // row 1, column 2
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold roll into yaw
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
          wrap_degrees(glm::degrees(z))};
}

bool is_finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

namespace {

std::optional<Quat> try_look_rotation(const Vec3& direction, const Vec3& up) {
  if (!is_finite(direction)) return std::nullopt;
  // Scaled by its largest component first, so a huge vector does not overflow its length.
  const float largest = glm::compMax(glm::abs(direction));
  if (largest < 1e-6f) return std::nullopt;
  const Vec3 f = glm::normalize(direction / largest);
  Vec3 r = glm::cross(up, f);
  if (!(glm::length(r) >= 1e-6f))  // up along the direction, or not finite
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

Quat look_rotation(const Vec3& direction, const Vec3& up) {
  return try_look_rotation(direction, up).value_or(identity_rotation());
}

Quat look_rotation_or(const Quat& current, const Vec3& direction, const Vec3& up) {
  return try_look_rotation(direction, up).value_or(current);
}

Quat face_horizontally(const Quat& current, const Vec3& from, const Vec3& point) {
  Vec3 d = point - from;
  d.y = 0;
  return look_rotation_or(current, d, kUp);
}

}  // namespace engine
