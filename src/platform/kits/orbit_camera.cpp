/*
 * Places its object around a pivot near the target from yaw, pitch and distance. Each late update
 * advances the yaw and calls place(), which SetTarget() also uses; without a target nothing moves.
 */
#include "platform/kits/orbit_camera.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void OrbitCamera::fields(Fields& f) {
  f("target", target)("pivotOffset", pivotOffset)("distance", distance);
  f("yaw", yaw)("pitch", pitch)("orbitSpeed", orbitSpeed);
}

void OrbitCamera::SetTarget(SceneObject* object) {
  target = object;
  place();
}

void OrbitCamera::on_late_update() {
  if (!target) return;
  yaw = std::fmod(yaw + orbitSpeed * static_cast<float>(time().delta_time), 360.0f);
  place();
}

void OrbitCamera::place() {
  if (!target) return;
  const Vec3 pivot = target->transform().position() + pivotOffset;
  // Behind the pivot along the view direction the yaw and pitch give.
  const Quat view = euler_degrees({pitch, yaw, 0});
  // With yaw and pitch 0, distance 4 and the pivot at (0, 1.5, 0), the camera lands at (0, 1.5,
  // -4).
  transform().set_position(pivot - view * kForward * distance);
  transform().look_at(pivot);
}

ENGINE_REGISTER_COMPONENT(OrbitCamera);

}  // namespace engine
