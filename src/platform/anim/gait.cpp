#include "platform/anim/gait.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"

namespace engine {

namespace {
// Farther than this in one frame is a move from outside (a pool placing a copy), not a walk.
constexpr float kJump = 3;
// Slower than this an animal stands; faster, it steps even where its animator still idles.
constexpr float kStill = 0.05f;

float wave(double phase, float offset, bool twice) {
  const double turns = (phase - offset) * (twice ? 2 : 1);
  return static_cast<float>(std::sin(glm::two_pi<double>() * turns));
}

double cycle_share(double phase, float offset) {
  const double u = phase - offset;
  return u - std::floor(u);
}

// A leg's turn, degrees: down, the foot goes from front to back in step with the
// ground (its reach is linear in the phase, so it never slides); up, it eases forward.
// reach_sin is sin(swing), which the limb keeps so it is not taken every frame.
float step_angle(double phase, float offset, float duty, double reach_sin) {
  const double u = cycle_share(phase, offset);
  const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
  const double reach = u < d ? 1 - 2 * u / d : -std::cos(glm::pi<double>() * (u - d) / (1 - d));
  return -static_cast<float>(glm::degrees(std::asin(reach * reach_sin)));
}
// How far the foot is through its forward swing, 0..1; below 0 while it is down.
double swing_share(double phase, float offset, float duty) {
  const double u = cycle_share(phase, offset);
  const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
  return u < d ? -1 : (u - d) / (1 - d);
}

// The hip's rise for a leg of length h turned by angle degrees, lifting by lift in its swing.
float hip_rise(float h, float angle, double swing, float lift) {
  const float sink = h * (std::cos(glm::radians(angle)) - 1);
  return swing < 0 ? sink
                   : sink + lift * h * static_cast<float>(std::sin(glm::pi<double>() * swing));
}
}  // namespace

void GaitLimb::fields(Fields& f) {
  f("path", path)("offset", offset)("runOffset", runOffset)("walk", walk)("run", run);
  f("attack", attack)("idle", idle)("dead", dead)("axis", axis)("double", twice)("foot", foot);
}

void Gait::fields(Fields& f) {
  f("walkStride", walkStride)("runStride", runStride)("walkDuty", walkDuty)("runDuty", runDuty);
  f("footLift", footLift)("breathPeriod", breathPeriod)("blend", blend);
  f("walkState", walkState)("runState", runState)("attackState", attackState)("deadState",
                                                                              deadState);
  f("limbs", limbs);
}

void Gait::on_start() { bind(); }

void Gait::on_enable() { placed_ = false; }

void Gait::bind() {
  animator_ = object().get_component<Animator>();
  bound_.clear();
  for (const GaitLimb& l : limbs) {
    SceneObject* child = object().find_child(l.path);
    if (!child) log_warning(object().path() + ": gait limb '" + l.path + "' not found");
    if (!child) {
      bound_.push_back({});
      continue;
    }
    Bound& b = bound_.emplace_back();
    b.limb = child;
    b.rest = child->transform().local_rotation();
    b.rest_position = child->transform().local_position();
    b.axis = l.axis == "y" ? kUp : kRight;
  }
}

GaitMode Gait::pick_mode(float moved, float dt) const {
  const std::string none;
  const std::string& state = animator_ ? animator_->current_state() : none;
  if (state == deadState) return GaitMode::Dead;
  if (state == attackState) return GaitMode::Attack;
  if (state == runState) return GaitMode::Run;
  if (state == walkState || moved > kStill * dt) return GaitMode::Walk;
  return GaitMode::Idle;
}

void Gait::ease(float dt) {
  const float step = std::clamp(blend * dt, 0.0f, 1.0f);
  for (int i = 0; i < 5; ++i) {
    const float want = static_cast<int>(mode_) == i ? 1.0f : 0.0f;
    weight_[i] += (want - weight_[i]) * step;
  }
}

double Gait::Bound::reach_sin(float swing, Reach& r) {
  if (r.swing != swing) r = {swing, std::sin(glm::radians(static_cast<double>(swing)))};
  return r.sine;
}

// A gait with no weight is left out as a zero; that changes a sum at most in its zero's
// sign, so a zero sum is worked out again in full to keep the pose the same to the bit.
Gait::Swing Gait::swing(std::size_t i) const {
  if (i >= limbs.size()) return {};
  const Swing quick = swing(i, false);
  if (quick.angle != 0 && (quick.rise != 0 || !limbs[i].foot)) return quick;
  return swing(i, true);
}

Gait::Swing Gait::swing(std::size_t i, bool all) const {
  const GaitLimb& l = limbs[i];
  Bound* b = bound_.size() > i ? &bound_[i] : nullptr;
  const bool idle = all || weight_[0] != 0, walk = all || weight_[1] != 0;
  const bool run = all || weight_[2] != 0;
  const float breath =
      idle ? static_cast<float>(std::sin(glm::two_pi<double>() *
                                         (clock_ / std::max(breathPeriod, 0.1f) + l.offset)))
           : 0;
  const float run_offset = l.runOffset < 0 ? l.offset : l.runOffset;
  float walking = 0, running = 0;
  if (walk)
    walking = l.foot ? step_angle(phase_, l.offset, walkDuty, reach(b, l.walk, true))
                     : l.walk * wave(phase_, l.offset, l.twice);
  if (run)
    running = l.foot ? step_angle(phase_, run_offset, runDuty, reach(b, l.run, false))
                     : l.run * wave(phase_, run_offset, l.twice);
  Swing s;
  s.angle = weight_[0] * l.idle * breath + weight_[1] * walking + weight_[2] * running +
            weight_[3] * l.attack * lunge_ + weight_[4] * l.dead;
  if (!l.foot) return s;
  const float h = b ? b->rest_position.y : 0;
  const float walk_rise =
      walk ? hip_rise(h, walking, swing_share(phase_, l.offset, walkDuty), footLift) : 0;
  const float run_rise =
      run ? hip_rise(h, running, swing_share(phase_, run_offset, runDuty), footLift) : 0;
  s.rise = weight_[1] * walk_rise + weight_[2] * run_rise;
  return s;
}

double Gait::reach(Bound* b, float swing, bool walking) {
  if (!b) return std::sin(glm::radians(static_cast<double>(swing)));
  return Bound::reach_sin(swing, walking ? b->walk_reach : b->run_reach);
}

float Gait::angle(std::size_t i) const { return swing(i).angle; }

bool Gait::planted(std::size_t i) const {
  if (i >= limbs.size() || !limbs[i].foot) return false;
  const GaitLimb& l = limbs[i];
  if (mode_ == GaitMode::Walk) return cycle_share(phase_, l.offset) < walkDuty;
  if (mode_ == GaitMode::Run)
    return cycle_share(phase_, l.runOffset < 0 ? l.offset : l.runOffset) < runDuty;
  return false;
}

void Gait::on_late_update() {
  if (bound_.size() != limbs.size()) bind();
  const float dt = static_cast<float>(time().delta_time);
  const Vec3 at = transform().position();
  Vec3 step = placed_ ? at - last_ : Vec3(0);
  step.y = 0;
  last_ = at;
  placed_ = true;
  float moved = glm::length(step);
  if (moved > kJump) moved = 0;
  mode_ = pick_mode(moved, dt);
  const float stride = mode_ == GaitMode::Run ? runStride : walkStride;
  if (stride > 0 && mode_ != GaitMode::Dead) phase_ += moved / stride;
  clock_ += dt;
  lunge_ = 0;
  if (mode_ == GaitMode::Attack && animator_) {
    const double t = std::clamp(animator_->normalized_time(), 0.0, 1.0);
    lunge_ = static_cast<float>(std::sin(glm::pi<double>() * t));
  }
  ease(dt);
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    Bound& b = bound_[i];
    SceneObject* limb = b.limb.get();
    if (!limb) continue;
    pose(b, limbs[i].foot, swing(i));
  }
}

namespace {
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Only a pose that differs is written: a limb at rest, or one settled dead, leaves
// its transform untouched, so the world poses cached below it stay good.
void Gait::pose(Bound& b, bool foot, const Swing& s) {
  Transform& t = b.limb->transform();
  if (!b.posed || !same_bits(s.angle, b.angle) || !same_bits(t.local_rotation(), b.rotation)) {
    t.set_local_rotation(b.rest * glm::angleAxis(glm::radians(s.angle), b.axis));
    b.angle = s.angle;
    b.rotation = t.local_rotation();
  }
  if (foot &&
      (!b.posed || !same_bits(s.rise, b.rise) || !same_bits(t.local_position(), b.position))) {
    t.set_local_position(b.rest_position + Vec3(0, s.rise, 0));
    b.rise = s.rise;
    b.position = t.local_position();
  }
  b.posed = true;
}

ENGINE_REGISTER_COMPONENT(Gait);

}  // namespace engine
