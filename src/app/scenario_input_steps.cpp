// Scenario steps that drive input the way a player would: through the
// scripted input source, so presses reach the game at the input stage.
#include "app/scenario.hpp"
#include "platform/input/input.hpp"

namespace app {
namespace {

engine::ScriptedInput& script(ScenarioContext& c) {
  return c.engine().service<engine::Input>().script();
}

// A missing "frames" means one frame. The test is written as a negation so that NaN fails it too,
// and the upper bound keeps the cast within int. A fraction is cut off: 2.7 gives 2.
int frames_of(const Json& step) {
  if (!step.contains("frames")) return 1;
  const double frames = number_of(step, "frames");
  if (!(frames >= 1 && frames <= 1e6)) throw ScenarioError("\"frames\" must be 1 or more");
  return static_cast<int>(frames);
}

// The name is resolved before the script is told anything, so an unknown key stops the step with
// no input queued for it.
engine::KeyCode key_of(const Json& step) {
  const std::string name = text_of(step, "key");
  auto key = engine::key_from_name(name);
  if (!key) throw ScenarioError("no key named '" + name + "'");
  return *key;
}

// press / hold / release a virtual button ("button") or a key ("key").
void press(const Step& s, ScenarioContext& c) {
  // "button" wins when a step gives both. The press carries its own length in frames, so it needs
  // no release step.
  if (s.fields.contains("button")) {
    script(c).press_button(text_of(s.fields, "button"), frames_of(s.fields));
  } else if (s.fields.contains("key")) {
    script(c).press_key(key_of(s.fields), frames_of(s.fields));
  } else {
    throw ScenarioError("needs \"button\" or \"key\"");
  }
}

void hold(const Step& s, ScenarioContext& c) {
  // No length is passed here, unlike press; "frames" in a hold step is not read.
  if (s.fields.contains("button")) {
    script(c).hold_button(text_of(s.fields, "button"));
  } else if (s.fields.contains("key")) {
    script(c).hold_key(key_of(s.fields));
  } else {
    throw ScenarioError("needs \"button\" or \"key\"");
  }
}

void release(const Step& s, ScenarioContext& c) {
  // The same choice as in hold, so a release should name the button or key the same way the hold
  // did.
  if (s.fields.contains("button")) {
    script(c).release_button(text_of(s.fields, "button"));
  } else if (s.fields.contains("key")) {
    script(c).release_key(key_of(s.fields));
  } else {
    throw ScenarioError("needs \"button\" or \"key\"");
  }
}

// Without "frames" the value is set for a single frame; a longer push has to say so.
void axis(const Step& s, ScenarioContext& c) {
  script(c).set_axis(text_of(s.fields, "name"), static_cast<float>(number_of(s.fields, "value")),
                     frames_of(s.fields));
}

engine::Vec2 point_of(const Json& step) {
  return {static_cast<float>(number_of(step, "x")), static_cast<float>(number_of(step, "y"))};
}

void pointer(const Step& s, ScenarioContext& c) { script(c).move_pointer(point_of(s.fields)); }

// A missing "dx" or "dy" counts as 0, so a step can move along one axis alone.
void mouse_move(const Step& s, ScenarioContext& c) {
  script(c).move_mouse({s.fields.value("dx", 0.0f), s.fields.value("dy", 0.0f)});
}

void scroll(const Step& s, ScenarioContext& c) {
  script(c).scroll(s.fields.value("notches", 1.0f));
}

void tap(const Step& s, ScenarioContext& c) { script(c).click(point_of(s.fields)); }

// Each name goes into the action table and also into input_actions(), so a step added here needs
// both entries. The step "click_at" is served by tap.
const bool registered = [] {
  auto& a = scenario_actions();
  a["press"] = press;
  a["hold"] = hold;
  a["release"] = release;
  a["axis"] = axis;
  a["pointer"] = pointer;
  a["mouse_move"] = mouse_move;
  a["scroll"] = scroll;
  a["click_at"] = tap;
  for (const char* name :
       {"press", "hold", "release", "axis", "pointer", "mouse_move", "scroll", "click_at"})
    input_actions().insert(name);
  return true;
}();

}  // namespace
}  // namespace app
