/*
 * Reads the clip player in each late update and writes local poses to the model, bolt and
 * magazine. weight_of gives a clip's weight and time, the curves turn the time into a share, and
 * their product scales the travel, so clips with partial weights blend. Each pose is worked out
 * afresh, so nothing builds up between frames.
 */
#include "rifles/rifle_poses.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

namespace {

// 0 before a, 1 after b, eased between.
float ramp(double t, double a, double b) {
  // b must be greater than a, since their difference divides. A quarter of the way gives 0.15625,
  // halfway gives 0.5.
  const double x = std::clamp((t - a) / (b - a), 0.0, 1.0);
  return static_cast<float>(x * x * (3 - 2 * x));
}

}  // namespace

void RiflePoses::fields(engine::Fields& f) {
  f("model", model)("bolt", bolt)("magazine", magazine)("recoilDistance", recoilDistance)(
      "recoilDegrees", recoilDegrees)("boltTravel", boltTravel)("magazineDrop", magazineDrop);
}

void RiflePoses::on_start() {
  if (bolt) bolt_rest_ = bolt->transform().local_position();
  if (magazine) magazine_rest_ = magazine->transform().local_position();
}

float RiflePoses::recoil_at(double t) {
  // A sharp kick, then a slower settle.
  return t < 0.15 ? ramp(t, 0, 0.15) : 1 - ramp(t, 0.15, 1);
}

// The difference of two ramps: fully back by 0.4, held until 0.55, home again by 0.85.
float RiflePoses::bolt_back_at(double t) { return ramp(t, 0.15, 0.4) - ramp(t, 0.55, 0.85); }

float RiflePoses::magazine_out_at(double t) { return ramp(t, 0.1, 0.35) - ramp(t, 0.5, 0.75); }

float RiflePoses::weight_of(const engine::Animation& clips, const char* name, double* t) const {
  const engine::AnimationState* s = clips.state(name);
  if (!s || s->weight <= 0) return 0;
  *t = std::clamp(s->normalized_time(), 0.0, 1.0);
  // A clip that ended holds its last pose only while it keeps its weight.
  return s->enabled || *t >= 1 ? s->weight : 0;
}

void RiflePoses::on_late_update() {
  const auto* clips = object().get_component<engine::Animation>();
  if (!clips) return;
  double t = 0;
  float kick = 0, back = 0, out = 0, lowered = 0, roll = 0;
  if (const float w = weight_of(*clips, "Shoot", &t)) kick = w * recoil_at(t);
  if (const float w = weight_of(*clips, "Bolt", &t)) {
    back = w * bolt_back_at(t);
    roll += w * 12 * (ramp(t, 0, 0.15) - ramp(t, 0.85, 1));
  }
  if (const float w = weight_of(*clips, "Reload", &t)) {
    out = w * magazine_out_at(t);
    roll += w * 25 * (ramp(t, 0, 0.1) - ramp(t, 0.8, 1));
  }
  if (const float w = weight_of(*clips, "ready", &t)) lowered += w * (1 - ramp(t, 0, 1));
  // A finished hide clip that keeps its weight stays at t = 1, so the rifle stays down.
  if (const float w = weight_of(*clips, "hide", &t)) lowered += w * ramp(t, 0, 1);
  if (model) {
    // Set outright, with no rest position added, so a local offset given to the model is
    // overwritten.
    model->transform().set_local_position({0, -0.3f * lowered, -recoilDistance * kick});
    model->transform().set_local_euler_angles({-recoilDegrees * kick, 0, roll});
  }
  if (bolt)
    bolt->transform().set_local_position(bolt_rest_ + engine::Vec3(0, 0, -boltTravel * back));
  if (magazine)
    magazine->transform().set_local_position(magazine_rest_ +
                                             engine::Vec3(0, -magazineDrop * out, 0));
}

ENGINE_REGISTER_COMPONENT(RiflePoses);

}  // namespace game
