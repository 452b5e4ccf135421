#pragma once
// Position, rotation and scale of a scene object, local to its parent; world
// values are derived through the parent chain on request, and kept until a
// transform on the chain is written.
#include <cstdint>
#include <memory>

#include "platform/core/math.hpp"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  const Vec3& local_position() const { return local_position_; }
  const Quat& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p) {
    local_position_ = p;
    touch();
  }
  void set_local_rotation(const Quat& r) {
    local_rotation_ = glm::normalize(r);
    touch();
  }
  // Also tells the object: layouts read the scale.
  void set_local_scale(const Vec3& s);
  Vec3 local_euler_angles() const { return to_euler_degrees(local_rotation_); }
  void set_local_euler_angles(const Vec3& d) {
    local_rotation_ = euler_degrees(d);
    touch();
  }

  // Every write to any transform takes the next number of one engine-wide count,
  // so a cache of world poses can tell cheaply whether anything moved.
  static std::uint64_t last_change() { return last_change_; }
  // Whether this transform or one above it was written (or reparented) after `since`.
  bool changed_since(std::uint64_t since) const;
  void touch() { changed_at_ = ++last_change_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  // All three at once, the chain looked at once: for those that read every pose.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  Pose world_pose() const;
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  Vec3 euler_angles() const { return to_euler_degrees(rotation()); }
  void set_euler_angles(const Vec3& d) { set_rotation(euler_degrees(d)); }
  void set_position_and_rotation(const Vec3& p, const Quat& r) {
    set_position(p);
    set_rotation(r);
  }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  // Zero or non-finite directions and targets keep the rotation as it is.
  void set_forward(const Vec3& direction) { set_rotation(look_rotation_or(rotation(), direction)); }

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& euler_degrees, Space space = Space::Self);
  void rotate_around(const Vec3& point, const Vec3& axis, float degrees);
  void look_at(const Vec3& target, const Vec3& up = kUp);
  // Turns about the vertical only, to face point on the horizontal plane.
  void face_horizontally(const Vec3& point);

  Mat4 local_matrix() const;
  Mat4 local_to_world() const;
  Mat4 world_to_local() const;
  Vec3 transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1)); }
  Vec3 inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * Vec4(p, 1)); }
  Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }
  Vec3 inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }

 private:
  SceneObject& owner_;
  Vec3 local_position_{0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1};
  std::uint64_t changed_at_ = ++last_change_;
  static inline std::uint64_t last_change_ = 0;

  // The world values as last derived, good while nothing on the chain changed
  // after world_at_ (0: not derived yet).
  struct World {
    Mat4 matrix{1};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    std::uint64_t at = 0;
    bool inverted = false;  // inverse_ holds this matrix inverted
  };
  const World& world() const;
  mutable World world_;
  // Made on first ask, as few transforms have children placed in world space.
  mutable std::unique_ptr<Mat4> inverse_;
};

}  // namespace engine
