#pragma once
// Vector types and the conventions of the world: metres, Y up, +Z forward,
// +X right; angles in the interface are degrees.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

inline Quat identity_rotation() { return Quat(1, 0, 0, 0); }

// Euler angles in degrees, applied Z first, then X, then Y: yaw on top of pitch
// on top of roll, the order a look controller expects.
Quat euler_degrees(const Vec3& degrees);
Vec3 to_euler_degrees(const Quat& rotation);

bool is_finite(const Vec3& v);

// The rotation whose forward axis points along direction, keeping up as close as
// possible; identity when direction is zero or not finite (never NaN).
Quat look_rotation(const Vec3& direction, const Vec3& up = kUp);
// The same, but turning towards nothing (a zero or non-finite direction) keeps
// `current`: an animal standing on its target does not snap to face north.
Quat look_rotation_or(const Quat& current, const Vec3& direction, const Vec3& up = kUp);
// Turned about the vertical only, facing point as seen from `from` on the
// horizontal plane; `current` when point is straight above or below, or not finite.
Quat face_horizontally(const Quat& current, const Vec3& from, const Vec3& point);

}  // namespace engine
