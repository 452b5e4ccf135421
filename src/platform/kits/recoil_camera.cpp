/*
 * Turns a recoil amount into an upward tip that decays exponentially. With a look controller on
 * the same object the kick goes there and this component writes no rotation; otherwise it turns
 * its object about the rest rotation taken at start.
 */
#include "platform/kits/recoil_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/kits/look_controller.hpp"

namespace engine {

void RecoilCamera::describe(ClassBuilder& b) { b.on("dorecoil", &RecoilCamera::dorecoil); }

void RecoilCamera::fields(Fields& f) {
  f("degreesPerUnit", degreesPerUnit)("maxDegrees", maxDegrees)("recovery", recovery);
}

void RecoilCamera::on_start() { rest_ = transform().local_rotation(); }

void RecoilCamera::dorecoil(float amount) {
  if (!std::isfinite(amount)) return;
  if (auto* look = look_.get(object())) {
    // kick() multiplies by kickDegrees, so dividing here cancels it: amount 10 at 0.3 passes 12,
    // which at 0.25 becomes 3 degrees.
    if (look->kickDegrees > 0) look->kick(amount * degreesPerUnit / look->kickDegrees);
    return;
  }
  offset_ = std::clamp(offset_ + amount * degreesPerUnit, -maxDegrees, maxDegrees);
}

void RecoilCamera::on_late_update() {
  if (look_.get(object())) return;
  offset_ *= std::exp(-recovery * static_cast<float>(time().delta_time));
  transform().set_local_rotation(rest_ * euler_degrees({-offset_, 0, 0}));
}

ENGINE_REGISTER_COMPONENT(RecoilCamera);

}  // namespace engine
