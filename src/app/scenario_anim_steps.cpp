// Scenario steps on animation: setting an animator's parameter; probing it, its
// state with the normalised time, and a clip player's current clip. Values are arrays so that
// expectations compare their times with the runner's tolerance.
#include "app/scenario.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"

namespace app {
namespace {

template <class T>
T& component_on(const Step& s, ScenarioContext& c, const char* what) {
  engine::SceneObject& o = c.object(s.fields);
  T* comp = o.get_component<T>();
  if (!comp) throw ScenarioError("'" + o.path() + "' has no " + what);
  return *comp;
}

std::string name_of(const Step& s) {
  if (!s.fields.contains("name")) return {};
  if (!s.fields["name"].is_string()) throw ScenarioError("\"name\" must be a text");
  return s.fields["name"].get<std::string>();
}

Json parameter_value(const engine::Animator& a, const std::string& name) {
  const auto type = a.parameter_type(name);
  if (!type) throw ScenarioError("the animator has no parameter '" + name + "'");
  switch (*type) {
    case engine::AnimParamType::Float:
      return a.get_float(name);
    case engine::AnimParamType::Int:
      return a.get_integer(name);
    case engine::AnimParamType::Bool:
      return a.get_bool(name);
    case engine::AnimParamType::Trigger:
      return a.trigger_set(name);
  }
  return nullptr;
}

// Sets the parameter "name" to "value": true sets a trigger, false resets it.
void set_animator(const Step& s, ScenarioContext& c) {
  auto& a = component_on<engine::Animator>(s, c, "animator");
  const std::string name = name_of(s);
  const auto type = a.parameter_type(name);
  if (!type) throw ScenarioError("the animator has no parameter '" + name + "'");
  const Json v = s.fields.value("value", Json());
  const bool is_switch =
      *type == engine::AnimParamType::Bool || *type == engine::AnimParamType::Trigger;
  if (is_switch != v.is_boolean() || (!is_switch && !v.is_number()))
    throw ScenarioError("\"value\" must be " +
                        std::string(is_switch ? "true or false" : "a number"));
  switch (*type) {
    case engine::AnimParamType::Float:
      a.set_float(name, v.get<float>());
      break;
    case engine::AnimParamType::Int:
      a.set_integer(name, v.get<int>());
      break;
    case engine::AnimParamType::Bool:
      a.set_bool(name, v.get<bool>());
      break;
    case engine::AnimParamType::Trigger:
      if (v.get<bool>()) {
        a.set_trigger(name);
      } else {
        a.reset_trigger(name);
      }
      break;
  }
}

// "name": a parameter's value; without it, [state, normalised time].
void probe_animator(const Step& s, ScenarioContext& c) {
  const auto& a = component_on<engine::Animator>(s, c, "animator");
  const std::string name = name_of(s);
  if (!name.empty()) {
    c.emit(s, parameter_value(a, name));
    return;
  }
  c.emit(s, Json::array({a.current_state(), a.normalized_time()}));
}

// [clip, playing, normalised time] of the current clip, or of the clip "name".
void probe_clip(const Step& s, ScenarioContext& c) {
  const auto& player = component_on<engine::Animation>(s, c, "clip player");
  std::string name = name_of(s);
  if (name.empty()) name = player.current_clip();
  if (name.empty()) throw ScenarioError("the clip player has no current clip");
  const engine::AnimationState* state = player.state(name);
  if (!state) throw ScenarioError("the clip player has no clip '" + name + "'");
  c.emit(s, Json::array({name, state->enabled, state->normalized_time()}));
}

const bool registered = [] {
  scenario_actions()["set_animator"] = set_animator;
  scenario_probes()["animator"] = probe_animator;
  scenario_probes()["clip"] = probe_clip;
  return true;
}();

}  // namespace
}  // namespace app
