#include "platform/core/transform.hpp"

#include "platform/core/scene_object.hpp"

namespace engine {

void Transform::set_local_scale(const Vec3& s) {
  local_scale_ = s;
  touch();
  owner_.restructured();
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Derived the same way every time, so a kept value equals a fresh one to the bit.
const Transform::World& Transform::world() const {
  if (world_.at != 0 && !changed_since(world_.at)) return world_;
  const Transform* p = parent();
  if (p) {
    const World& up = p->world();
    world_.matrix = up.matrix * local_matrix();
    world_.rotation = glm::normalize(up.rotation * local_rotation_);
    world_.scale = up.scale * local_scale_;
  } else {
    world_.matrix = local_matrix();
    world_.rotation = local_rotation_;
    world_.scale = local_scale_;
  }
  world_.at = last_change_;
  world_.inverted = false;
  return world_;
}

Mat4 Transform::world_to_local() const {
  const World& w = world();
  if (!w.inverted) {
    if (!inverse_) inverse_ = std::make_unique<Mat4>();
    *inverse_ = glm::inverse(w.matrix);
    world_.inverted = true;
  }
  return *inverse_;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? Vec3(p->world().matrix * Vec4(local_position_, 1)) : local_position_;
}

// The parent's matrix gives the position; this transform's own matrix is not
// needed for a pose, so a moved one is not multiplied out for it.
Transform::Pose Transform::world_pose() const {
  const Transform* p = parent();
  if (!p) return {local_position_, local_rotation_, local_scale_};
  const World& up = p->world();
  const Vec3 position(up.matrix * Vec4(local_position_, 1));
  if (world_.at != 0 && !changed_since(world_.at)) return {position, world_.rotation, world_.scale};
  // As world() derives them, to the bit.
  return {position, glm::normalize(up.rotation * local_rotation_), up.scale * local_scale_};
}

// A moved transform's rotation or scale alone does not need its matrix: one
// written next (a turn after a move) would have it made for nothing.
Quat Transform::rotation() const {
  const Transform* p = parent();
  if (!p) return local_rotation_;
  if (world_.at != 0 && !changed_since(world_.at)) return world_.rotation;
  return glm::normalize(p->world().rotation * local_rotation_);  // as world() derives it
}

Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  if (!p) return local_scale_;
  if (world_.at != 0 && !changed_since(world_.at)) return world_.scale;
  return p->world().scale * local_scale_;
}

bool Transform::changed_since(std::uint64_t since) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t->changed_at_ > since) return true;
  return false;
}

void Transform::set_position(const Vec3& world) {
  const Transform* p = parent();
  local_position_ = p ? Vec3(p->world_to_local() * Vec4(world, 1)) : world;
  touch();
}

void Transform::set_rotation(const Quat& world) {
  const Transform* p = parent();
  local_rotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  touch();
}

void Transform::translate(const Vec3& delta, Space space) {
  set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& degrees, Space space) {
  const Quat q = euler_degrees(degrees);
  if (space == Space::Self) {
    local_rotation_ = glm::normalize(local_rotation_ * q);
    touch();
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::rotate_around(const Vec3& point, const Vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
  const Quat current = rotation();
  set_rotation(look_rotation_or(current, target - position(), up));
}

void Transform::face_horizontally(const Vec3& point) {
  set_rotation(engine::face_horizontally(rotation(), position(), point));
}

Mat4 Transform::local_matrix() const {
  Mat4 m = glm::mat4_cast(local_rotation_);
  m[0] *= local_scale_.x;
  m[1] *= local_scale_.y;
  m[2] *= local_scale_.z;
  m[3] = Vec4(local_position_, 1);
  return m;
}

Mat4 Transform::local_to_world() const { return world().matrix; }

}  // namespace engine
