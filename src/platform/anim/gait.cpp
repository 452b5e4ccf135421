#include "platform/anim/gait.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"

namespace engine {

namespace {
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Farther than this in one frame is a move from outside (a pool placing a copy), not a walk.
constexpr float kJump = 3;
// Slower than this an animal stands; faster, it steps even where its animator still idles.
constexpr float kStill = 0.05f;

// Float sines of the share of a turn: the phase grows without end and stays a
// double, but what is left of it in one turn needs no more than a float. (The
// double sines set and restore the rounding mode at every call.)
float sine_of_turns(double turns) {
  return std::sin(glm::two_pi<float>() * static_cast<float>(turns - std::floor(turns)));
}

float wave(double phase, float offset, bool twice) {
  return sine_of_turns((phase - offset) * (twice ? 2 : 1));
}

constexpr float kSmallest = std::numeric_limits<float>::min();  // the least normal float

// w + (0 - w) * step for a subnormal w and step in 0..1: w is k steps of 2^-149,
// the product rounds to the nearest step (ties to even), and the sum is exact.
// k * step is exact in a double; adding and taking 2^52 rounds it as the float would.
float fade_subnormal(float w, float step) {
  std::uint32_t k = std::bit_cast<std::uint32_t>(w);
  constexpr double kRound = 0x1p52;
  const double taken = (static_cast<double>(k) * static_cast<double>(step) + kRound) - kRound;
  k -= static_cast<std::uint32_t>(taken);
  return std::bit_cast<float>(k);
}

double cycle_share(double phase, float offset) {
  const double u = phase - offset;
  return u - std::floor(u);
}

// A leg's turn, degrees, at share u of its cycle: down, the foot goes from front to
// back in step with the ground (its reach is linear in the phase, so it never slides);
// up, it eases forward. reach_sin is sin(swing), which the limb keeps so it is not
// taken every frame.
float step_angle(double u, float duty, double reach_sin) {
  const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
  const double reach =
      u < d ? 1 - 2 * u / d : -std::cos(glm::pi<float>() * static_cast<float>((u - d) / (1 - d)));
  return -glm::degrees(std::asin(static_cast<float>(reach * reach_sin)));
}
// How far the foot is through its forward swing, 0..1; below 0 while it is down.
double swing_share(double u, float duty) {
  const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
  return u < d ? -1 : (u - d) / (1 - d);
}

// The hip's rise for a leg of length h turned by angle degrees, lifting by lift in its swing.
float hip_rise(float h, float angle, double swing, float lift) {
  const float sink = h * (std::cos(glm::radians(angle)) - 1);
  return swing < 0 ? sink
                   : sink + lift * h * std::sin(glm::pi<float>() * static_cast<float>(swing));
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
  f("limbs", limbs)("cullWhenUnseen", cullWhenUnseen);
  if (f.reading()) state_serial_ = 0;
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
    b.transform = &child->transform();
    b.rest = child->transform().local_rotation();
    b.rest_position = child->transform().local_position();
    b.axis = l.axis == "y" ? kUp : kRight;
  }
}

GaitMode Gait::named_mode() const {
  const std::string none;
  const std::string& state = animator_ ? animator_->current_state() : none;
  if (state == deadState) return GaitMode::Dead;
  if (state == attackState) return GaitMode::Attack;
  if (state == runState) return GaitMode::Run;
  if (state == walkState) return GaitMode::Walk;
  return GaitMode::Idle;
}

GaitMode Gait::pick_mode(float moved, float dt) {
  const std::uint64_t serial = animator_ ? animator_->state_serial() : 0;
  if (serial == 0 || serial != state_serial_) named_ = named_mode();
  state_serial_ = serial;
  if (named_ != GaitMode::Idle) return named_;
  return moved > kStill * dt ? GaitMode::Walk : GaitMode::Idle;
}

// A weight fading out ends on a few subnormals and stays there; arithmetic on those
// is slow on some processors, so it is done on their integer steps, to the same bits.
void Gait::ease(float dt) {
  const float step = std::clamp(blend * dt, 0.0f, 1.0f);
  faded_ = false;
  left_ = 0;
  for (int i = 0; i < 5; ++i) {
    const float want = static_cast<int>(mode_) == i ? 1.0f : 0.0f;
    if (shortcuts && want == 0 && weight_[i] > 0 && weight_[i] < kSmallest && step >= 0 &&
        step <= 1)
      weight_[i] = fade_subnormal(weight_[i], step);
    else
      weight_[i] += (want - weight_[i]) * step;
    faded_ = faded_ || (weight_[i] > 0 && weight_[i] < kSmallest);
    if (weight_[i] >= 0 && weight_[i] < kSmallest) left_ |= 1u << i;
  }
}

double Gait::Bound::reach_sin(float swing, Reach& r) {
  if (r.swing != swing) r = {swing, std::sin(glm::radians(static_cast<double>(swing)))};
  return r.sine;
}

// A gait whose weight has faded below the least normal float is left out: its term
// is then far below what the sum carries, which stays the same to the bit as long
// as what it is added to is much larger (absorbs). Where that is not sure, the swing
// is worked out in full.
bool Gait::absorbs(float sum, double tiny) { return std::fabs(sum) >= tiny * 0x1p27; }

// The sum of the gaits' terms in order, those left out skipped; false where a skipped
// term might have changed it. Until a term is not zero the sum is only a zero, which
// any term far larger than what was skipped before it overrides.
bool Gait::fold(const float* terms, int first, int n, double tiny, float& out) const {
  double left_out = 0;  // the most the terms skipped while the sum was zero add up to
  float sum = 0;
  for (int k = 0; k < n; ++k) {
    const int g = first + k;
    if (!(left_ & (1u << g))) {
      if (sum == 0 && terms[k] != 0 && !absorbs(terms[k], left_out)) return false;
      sum += terms[k];
    } else if (weight_[g] == 0) {
      continue;  // its term is a zero
    } else if (sum == 0) {
      left_out += tiny;
    } else if (!absorbs(sum, tiny)) {
      return false;
    }
  }
  out = sum;
  return sum != 0;
}

// The most a faded gait's term can be for the limb: its weight, below 2^-126, times
// the most the gait turns or lifts it, with room for roundings; below 0 when unbounded.
// Doubles, as these are not normal floats.
double Gait::faded_term(std::size_t i) const {
  const GaitLimb& l = limbs[i];
  const float step = l.foot ? 91.0f : 0.0f;  // a leg's step turns it less than a right angle
  const float h = bound_.size() > i ? std::fabs(bound_[i].rest_position.y) : 0;
  const float most =
      std::max({std::fabs(l.idle), std::fabs(l.walk), std::fabs(l.run), std::fabs(l.attack),
                std::fabs(l.dead), step, h * (2 + std::fabs(footLift))});
  return std::isfinite(most) ? most * 0x1p-125 + 0x1p-140 : -1;
}

Gait::Swing Gait::swing(std::size_t i) const {
  if (i >= limbs.size()) return {};
  const double tiny = faded_ ? faded_term(i) : 0;
  if (shortcuts && tiny >= 0) {
    const Terms t = terms(i, false);
    Swing s;
    if (fold(t.angle, 0, 5, tiny, s.angle) && (!limbs[i].foot || fold(t.rise, 1, 2, tiny, s.rise)))
      return s;
  }
  const Terms t = terms(i, true);
  Swing s;
  s.angle = t.angle[0] + t.angle[1] + t.angle[2] + t.angle[3] + t.angle[4];
  if (limbs[i].foot) s.rise = t.rise[0] + t.rise[1];
  return s;
}

Gait::Terms Gait::terms(std::size_t i, bool all) const {
  const GaitLimb& l = limbs[i];
  Bound* b = bound_.size() > i ? &bound_[i] : nullptr;
  const unsigned kept = all ? 0x1f : ~left_;
  Terms t;
  if (kept & 1) {
    const double turns = clock_ / std::max(breathPeriod, 0.1f) + l.offset;
    // A limb that does not sway at rest (a leg) has a zero idle term, which adds
    // nothing to a folded sum: there its sine is not taken.
    if (all || l.idle != 0 || !std::isfinite(weight_[0]) || !std::isfinite(turns)) {
      const float breath = sine_of_turns(turns);
      t.angle[0] = weight_[0] * l.idle * breath;
    }
  }
  for (int g = 1; g <= 2; ++g) {
    if (!(kept & (1u << g))) continue;
    const Stride s = stride(b, l, g == 1);
    t.angle[g] = weight_[g] * s.angle;
    if (l.foot) t.rise[g - 1] = weight_[g] * s.rise;
  }
  if (kept & 8) t.angle[3] = weight_[3] * l.attack * lunge_;
  if (kept & 16) t.angle[4] = weight_[4] * l.dead;
  return t;
}

bool Gait::Stride::same(const Stride& o) const {
  return same_bits(phase, o.phase) && valid && twice == o.twice && foot == o.foot &&
         same_bits(offset, o.offset) && same_bits(duty, o.duty) && same_bits(swing, o.swing) &&
         same_bits(lift, o.lift) && same_bits(height, o.height);
}

// A stride's pose is kept only while the animal stands: walking, the phase moves
// every frame and the keeping would be wasted.
Gait::Stride Gait::stride(Bound* b, const GaitLimb& l, bool walking) const {
  Stride s;
  s.valid = true;
  s.twice = l.twice;
  s.foot = l.foot;
  s.phase = phase_;
  s.offset = walking || l.runOffset < 0 ? l.offset : l.runOffset;
  s.duty = walking ? walkDuty : runDuty;
  s.swing = walking ? l.walk : l.run;
  s.lift = footLift;
  s.height = b ? b->rest_position.y : 0;
  Stride* kept = b && still_ ? (walking ? &b->walk_stride : &b->run_stride) : nullptr;
  if (kept && kept->same(s)) return *kept;
  if (!l.foot) {
    s.angle = s.swing * wave(s.phase, s.offset, s.twice);
  } else {
    const double u = cycle_share(s.phase, s.offset);  // the share of the cycle both read
    s.angle = step_angle(u, s.duty, reach(b, s.swing, walking));
    s.rise = hip_rise(s.height, s.angle, swing_share(u, s.duty), s.lift);
  }
  if (kept) *kept = s;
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
  const double was = phase_;
  if (stride > 0 && mode_ != GaitMode::Dead) phase_ += moved / stride;
  still_ = shortcuts && same_bits(was, phase_);
  clock_ += dt;
  lunge_ = 0;
  if (mode_ == GaitMode::Attack && animator_) {
    const double t = std::clamp(animator_->normalized_time(), 0.0, 1.0);
    lunge_ = std::sin(glm::pi<float>() * static_cast<float>(t));
  }
  ease(dt);
  if (cullWhenUnseen && !scene().seen_last(object())) return;
  // The limbs' transforms lie apart in memory: asked for now, they arrive while
  // the swings are worked out.
  for (const Bound& b : bound_)
    if (b.transform) __builtin_prefetch(b.transform, 1);
  for (std::size_t i = 0; i < limbs.size(); ++i) {
    Bound& b = bound_[i];
    SceneObject* limb = b.limb.get();
    if (!limb) continue;
    pose(b, limb->transform(), limbs[i].foot, swing(i));
  }
}

// Only a pose that differs is written: a limb at rest, or one settled dead, leaves
// its transform untouched, so the world poses cached below it stay good.
void Gait::pose(Bound& b, Transform& t, bool foot, const Swing& s) {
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
