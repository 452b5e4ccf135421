#pragma once
// An animator: named float, integer, bool and trigger parameters driving a small
// state graph. It advances in the animation stage of the frame, whether or not
// the object is seen. A panel's animator plays its closing state on "Close".
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator_graph.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

// A named bone ("RightHand", "Spine") and the path of its object below the animator.
struct BoneBinding {
  std::string bone;
  std::string path;
  void fields(Fields& f);
};

struct TriggerRecord {
  std::string name;
  double time;  // game time it was set
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
  struct Param {
    AnimParamType type = AnimParamType::Bool;
    double value = 0;
  };

 public:
  // A parameter set every frame, looked up once. Taking it adds the parameter as
  // setting it by name would; it lasts as long as the animator.
  class Handle {
   public:
    explicit operator bool() const { return param_ != nullptr; }

   private:
    friend class Animator;
    Param* param_ = nullptr;
  };

  std::string controller;  // a named graph, copied in when graph is empty
  AnimatorGraph graph;
  float speed = 1;
  std::vector<BoneBinding> bones;

  void fields(Fields& f) override;
  void on_created() override;
  // A graph made in code; starts it at its entry state.
  void set_graph(AnimatorGraph g);
  void on_enable() override;
  void on_disable() override;

  // Parameters. Setting one the graph does not declare adds it, so code and
  // probes work on objects whose graph is still to be made.
  void set_bool(std::string_view name, bool v);
  void set_float(std::string_view name, float v);
  void set_integer(std::string_view name, int v);
  void set_trigger(std::string_view name);
  Handle handle(std::string_view name, AnimParamType type);
  void set_bool(Handle h, bool v) {
    if (h) write(*h.param_, v);
  }
  void reset_trigger(std::string_view name);
  bool get_bool(std::string_view name) const;
  float get_float(std::string_view name) const;
  int get_integer(std::string_view name) const;
  bool trigger_set(std::string_view name) const;
  bool has_parameter(std::string_view name) const;
  std::optional<AnimParamType> parameter_type(std::string_view name) const;

  // Every trigger set, in order, for probes.
  const std::vector<TriggerRecord>& trigger_log() const { return trigger_log_; }
  std::vector<TriggerRecord> take_trigger_log() { return std::exchange(trigger_log_, {}); }

  // Switching the object on again starts over from the entry state with the
  // parameters' defaults, as a panel shown again plays its opening once more.
  // The state played now; empty without a graph.
  const std::string& current_state() const { return state_; }
  bool is_in_state(std::string_view name) const { return state_ == name; }
  // Changes each time a state is entered (or the state is cleared), unique across
  // animators and never 0, so a reader can match the name once per state.
  std::uint64_t state_serial() const { return state_serial_; }
  // Time in the state over its length: 1 at its first end, growing while it loops.
  double normalized_time() const;
  double state_length() const;
  // Jumps to a state at a normalised time.
  void play(std::string_view state, double normalized_time = 0);

  // Bones by name, through bones or else the descendant object of that name; the
  // game turns them after the animation step (aim and hand poses).
  SceneObject* bone(std::string_view name) const;
  bool set_bone_local_rotation(std::string_view name, const Quat& rotation);

  // One animation step; the animation service calls it.
  void advance(double dt);

 private:
  enum class Test : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual, None };
  // The graph's names looked up once: each transition's states by index (-1: "Any",
  // -2: no such state), each condition's parameter (null: not set) and test. Made
  // again when the graph is replaced or a parameter is added.
  struct Link {
    int from = -1, to = -2;
    std::size_t first = 0, count = 0;  // its conditions in checks
  };
  struct Check {
    Param* param = nullptr;
    Test test = Test::None;
  };
  struct Resolved {
    bool valid = false;
    const void* states = nullptr;
    const void* transitions = nullptr;
    std::size_t state_count = 0, transition_count = 0, param_count = 0;
    std::vector<Link> links;
    std::vector<Check> checks;
    // The transitions to check, in order: from any state, then from each state
    // (those of state s at from_state[from_first[s]] up to from_first[s + 1]).
    std::vector<std::size_t> from_any, from_state, from_first;
    int state = -1;          // the state played now, by index
    std::uint64_t made = 0;  // rises with every remake
    // Per state: whether a transition that can leave it waits on an exit time,
    // so that the passing of time alone can make one due.
    std::vector<bool> timed;
  };
  // The last check that found nothing due, and what it depended on: with the
  // parameters, the state and the lists as they were, and no exit time to wait
  // for, the next check would find nothing either. No state's serial is 0, so
  // the first check is never taken for quiet.
  struct Quiet {
    std::uint64_t written = 0, serial = 0, made = 0;
  };
  void write(Param& p, double v) {
    if (p.value == v) return;
    p.value = v;
    ++written_;
  }
  bool still_quiet(const Resolved& r) const;
  void resolve_graph();
  bool link_matches(const Resolved& r, std::size_t transition) const;
  bool candidates_match(const Resolved& r) const;
  void reset_to_entry();
  void fire_events(const AnimState& s, double from, double to);
  Param& param(std::string_view name, AnimParamType type);
  const Param* find_param(std::string_view name) const;
  int state_index(std::string_view name) const;
  const Resolved& resolved() const;
  const AnimState* current() const;
  static Test test_of(std::string_view mode);
  bool holds(const Check& c, double threshold) const;
  int due_transition(double normalized) const;
  bool due(std::size_t transition, double normalized, const Resolved& r) const;
  void index_by_state(Resolved& r) const;
  void take(int transition);
  void enter(const std::string& state);

  std::map<std::string, Param, std::less<>> params_;
  std::vector<TriggerRecord> trigger_log_;
  std::string state_;
  std::uint64_t state_serial_ = 0;
  mutable Resolved resolved_;
  std::uint64_t written_ = 0;  // rises with every change of a parameter's value
  mutable Quiet quiet_;
  double state_time_ = 0;
};

}  // namespace engine
