/*
 * Turns look input into yaw and pitch and lays kick, roll and sway over them as separate offsets.
 * on_update() reads the input and advances the offsets; on_late_update() combines them and writes
 * the rotations. Because the offsets never enter pitch_, a kick settles back to the player's own
 * aim. With a body, yaw goes to it and pitch to this object; otherwise this object takes both.
 */
#include "platform/kits/look_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"

namespace engine {

void LookController::fields(Fields& f) {
  f("body", body)("sensitivity", sensitivity)("sensitivityXMult", sensitivityXMult)(
      "sensitivityYMult", sensitivityYMult)("degreesPerUnit", degreesPerUnit)("minPitch", minPitch)(
      "maxPitch", maxPitch)("kickDegrees", kickDegrees)("kickRecovery", kickRecovery)(
      "swayDegrees", swayDegrees)("swayMovingFactor", swayMovingFactor)("swaySpeed", swaySpeed)(
      "scopeNoise", scopeNoise)("lookEnabled", lookEnabled);
}

void LookController::on_start() {
  const SceneObject& turned = body ? *body : object();
  yaw_ = turned.transform().euler_angles().y;
  pitch_ = std::clamp(transform().local_euler_angles().x, minPitch, maxPitch);
}

void LookController::look_toward(const Vec3& direction) {
  const Vec3 e = to_euler_degrees(look_rotation_or(transform().rotation(), direction));
  yaw_ = e.y;
  // Euler pitch comes in [0, 360): below the horizon is small positive, above it near 360.
  const float pitch = e.x > 180 ? e.x - 360 : e.x;
  pitch_ = std::clamp(pitch, minPitch, maxPitch);
  // Writes the rotation now instead of at the next late update; any kick, roll and sway still
  // apply.
  on_late_update();
}

// Holds until the next on_update() has used it for the sway and put it back to 1, so callers must
// repeat it every frame. Negative values count as 0.
void LookController::hold_breath(float noise_multiplier) {
  noise_multiplier_ = std::max(noise_multiplier, 0.0f);
}

Vec3 LookController::velocity() const {
  const SceneObject& rig = body ? *body : object();
  CharacterController* cc = controller_.get(scene(), &rig, [&rig] {
    auto* c = rig.get_component_in_parent<CharacterController>();
    return c ? c : rig.get_component_in_children<CharacterController>();
  });
  return cc ? cc->velocity() : Vec3(0);
}

void LookController::on_update() {
  Input& in = input();
  look_delta_ = Vec2(0);
  if (lookEnabled) {
    const float k = degreesPerUnit * sensitivity;
    look_delta_.y = in.get_axis("Mouse X") * k * sensitivityXMult;
    // Negated because positive pitch looks down: an axis value of 0.5 at the default 2 degrees per
    // unit gives -1 degree, a look upward.
    look_delta_.x = -in.get_axis("Mouse Y") * k * sensitivityYMult;
  }
  // Yaw and pitch accumulate, so a single NaN added here would stay in them for good; the whole
  // frame's turn is dropped instead.
  if (!std::isfinite(look_delta_.x) || !std::isfinite(look_delta_.y)) look_delta_ = Vec2(0);
  yaw_ = std::fmod(yaw_ + look_delta_.y, 360.0f);
  pitch_ = std::clamp(pitch_ + look_delta_.x, minPitch, maxPitch);
  move_direction_ = {std::clamp(in.get_axis("Horizontal"), -1.0f, 1.0f), 0,
                     std::clamp(in.get_axis("Vertical"), -1.0f, 1.0f)};

  const float dt = static_cast<float>(time().delta_time);
  // Exponential decay makes settling independent of frame rate: at a recovery of 6, two steps of
  // 0.05 s leave exp(-0.6), about 55%, the same as one step of 0.1 s.
  const float settle = std::exp(-kickRecovery * dt);
  kick_ *= settle;
  roll_ *= settle;
  noise_time_ += dt * swaySpeed;
  if (scopeNoise) {
    const float moving = glm::length(velocity()) > 0.5f ? swayMovingFactor : 1.0f;
    const float a = swayDegrees * moving * noise_multiplier_;
    // Two incommensurate waves on each axis: a slow drift that never repeats exactly.
    sway_ = {a * (std::sin(noise_time_ * 1.3f) * 0.7f + std::sin(noise_time_ * 3.1f) * 0.3f),
             a * (std::sin(noise_time_ * 0.9f + 1) * 0.7f + std::sin(noise_time_ * 2.3f) * 0.3f)};
  } else {
    sway_ = Vec2(0);
  }
  noise_multiplier_ = 1;  // a breath is held only while asked, frame by frame
}

// After the rifles' updates, so a kick given this frame shows this frame.
void LookController::on_late_update() {
  // The kick is subtracted to lift the view. Clamping the sum again keeps kick and sway from
  // pushing the view past the pitch limits.
  const float view_pitch = std::clamp(pitch_ - kick_ + sway_.x, minPitch, maxPitch);
  if (body) {
    body->transform().set_euler_angles({0, yaw_, 0});
    transform().set_local_euler_angles(Vec3(view_pitch, sway_.y, 0) + roll_);
  } else {
    transform().set_local_euler_angles(Vec3(view_pitch, yaw_ + sway_.y, 0) + roll_);
  }
}

ENGINE_REGISTER_COMPONENT(LookController);

}  // namespace engine
