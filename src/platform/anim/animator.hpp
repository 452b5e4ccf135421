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

 public:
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
  struct Param {
    AnimParamType type = AnimParamType::Bool;
    double value = 0;
  };
  void resolve_graph();
  void reset_to_entry();
  void fire_events(const AnimState& s, double from, double to);
  Param& param(std::string_view name, AnimParamType type);
  const Param* find_param(std::string_view name) const;
  bool holds(const AnimCondition& c) const;
  const AnimTransition* due_transition(double normalized) const;
  void take(const AnimTransition& t);
  void enter(const std::string& state);

  std::map<std::string, Param, std::less<>> params_;
  std::vector<TriggerRecord> trigger_log_;
  std::string state_;
  std::uint64_t state_serial_ = 0;
  double state_time_ = 0;
};

}  // namespace engine
