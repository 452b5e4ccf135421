#pragma once
// A procedural gait: limbs (child objects pivoted where they join the body) swing
// by a phase that advances with the distance the object travelled over its stride,
// so feet keep pace with the ground at any speed. The animator's state picks the
// gait: walking, running, the attack's lunge (by the clip's time), or the sway at
// rest; in the dead state the limbs settle into their dead pose and stay. A leg
// (a foot limb) hangs its own pivot height down to the ground.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

class Animator;

struct GaitLimb {
  std::string path;         // the child object's name
  float offset = 0;         // its place in the stride cycle, 0..1
  float runOffset = -1;     // running, when it differs (below 0: offset)
  float walk = 0, run = 0;  // swing either way, degrees
  float attack = 0;         // turned at the lunge's height, degrees
  float idle = 0;           // sway either way at rest, degrees
  float dead = 0;           // where it settles as the animal dies, degrees
  std::string axis = "x";   // "x": fore and aft; "y": side to side
  bool twice = false;       // two beats a stride, as a head nods at each footfall
  // A leg: its foot sweeps back at the ground's pace for the gait's duty share of
  // each cycle, then swings forward; otherwise the limb sways on a sine.
  bool foot = false;
  void fields(Fields& f);
};

enum class GaitMode { Idle, Walk, Run, Attack, Dead };

class Gait : public Component {
  ENGINE_COMPONENT(Gait)
 public:
  float walkStride = 1, runStride = 2;  // metres travelled per cycle
  // Shares of a cycle a foot is down: a leg of length h swinging a degrees either
  // way keeps pace with the ground when stride = 2 h sin(a) / duty.
  float walkDuty = 0.6f, runDuty = 0.3f;
  float footLift = 0.12f;  // how high a swinging foot rises, a share of its leg's length
  float breathPeriod = 3;  // seconds per sway at rest
  float blend = 6;         // a second: how quickly a swing takes the new gait's
  // Matched when the animator enters a state (or these are read from data), not every frame.
  std::string walkState = "Walk", runState = "Run", attackState = "Attack", deadState = "Dead";
  std::vector<GaitLimb> limbs;
  // Limbs that nothing but the drawing reads (no colliders, nothing hung on
  // them) may keep their pose while no camera showed the animal last frame:
  // the phase and the weights go on, and a pose is worked out from those
  // alone, so it is right again from the frame after it comes into view.
  bool cullWhenUnseen = false;
  // Off, every gait is worked out in full each frame: what the shortcuts are checked against.
  bool shortcuts = true;

  void fields(Fields& f) override;
  void on_start() override;
  void on_enable() override;
  void on_late_update() override;

  double phase() const { return phase_; }  // stride cycles travelled
  GaitMode mode() const { return mode_; }
  // The limb's turn from its rest pose now, degrees.
  float angle(std::size_t limb) const;
  // Whether the limb's foot is down now (a foot limb, walking or running).
  bool planted(std::size_t limb) const;

 private:
  // sin of a leg's swing, kept while the swing stays as it is.
  struct Reach {
    float swing = 0;
    double sine = 0;
  };
  // One gait's turn and rise of a limb before weighting, kept while what it is worked
  // out from stays the same (an animal standing still keeps its stride's pose).
  struct Stride {
    bool valid = false, twice = false, foot = false;
    double phase = 0;
    float offset = 0, duty = 0, swing = 0, lift = 0, height = 0;
    float angle = 0, rise = 0;
    bool same(const Stride& o) const;
  };
  struct Bound {
    ObjectRef limb;
    const Transform* transform = nullptr;  // the limb's, only fetched ahead: used through limb
    Quat rest{1, 0, 0, 0};
    Vec3 rest_position{0};
    Vec3 axis = kRight;
    Reach walk_reach, run_reach;
    Stride walk_stride, run_stride;
    // What was last written, to leave an unchanged pose alone.
    bool posed = false;
    float angle = 0, rise = 0;
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
    static double reach_sin(float swing, Reach& r);
  };
  // A limb's turn, degrees, and a foot limb's rise from its rest height: a rigid
  // leg's hip sinks as it leans, so that the foot down stays on the ground, and
  // lifts it as it swings.
  struct Swing {
    float angle = 0;
    float rise = 0;
  };
  // Each gait's weighted term, in the order summed: idle, walk, run, attack, dead;
  // the rise's walk and run. Left-out gaits' terms are not worked out.
  struct Terms {
    float angle[5] = {0, 0, 0, 0, 0};
    float rise[2] = {0, 0};
  };
  Swing swing(std::size_t limb) const;
  Terms terms(std::size_t limb, bool all) const;
  double faded_term(std::size_t limb) const;
  static bool absorbs(float sum, double tiny);
  bool fold(const float* terms, int first, int n, double tiny, float& out) const;
  static double reach(Bound* b, float swing, bool walking);
  Stride stride(Bound* b, const GaitLimb& l, bool walking) const;
  static void pose(Bound& b, Transform& t, bool foot, const Swing& s);
  GaitMode pick_mode(float moved, float dt);
  GaitMode named_mode() const;
  void bind();
  void ease(float dt);

  mutable std::vector<Bound> bound_;  // its reach caches fill on first use
  Ref<Animator> animator_;
  Vec3 last_{0};
  bool placed_ = false;
  double phase_ = 0, clock_ = 0;
  float lunge_ = 0;
  GaitMode mode_ = GaitMode::Idle;
  // The animator's state as last matched against the names, by its serial.
  std::uint64_t state_serial_ = 0;
  GaitMode named_ = GaitMode::Idle;
  float weight_[5] = {1, 0, 0, 0, 0};  // idle, walk, run, attack, dead
  bool faded_ = false;                 // a weight is above 0 but below the least normal float
  unsigned left_ = 0b11110;            // the gaits whose weight is below it: left out
  bool still_ = false;                 // the phase did not move this frame
};

}  // namespace engine
