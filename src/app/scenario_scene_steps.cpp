// Scenario steps on the scene as a whole: whether objects exist and are on,
// counts that can take in switched-off objects, reloading, components switched
// on and off, waiting for a condition, and the frame time.
#include "app/scenario.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"

namespace app {
namespace {

void probe_exists(const Step& s, ScenarioContext& c) {
  c.emit(s, c.engine().scene().find(text_of(s.fields, "path")) != nullptr);
}

// Both flags: an object switched on under a switched-off parent is on but unseen.
void probe_active_state(const Step& s, ScenarioContext& c) {
  const engine::SceneObject& o = c.object(s.fields);
  c.emit(s, {{"self", o.active_self()}, {"hierarchy", o.active_in_hierarchy()}});
}

// Objects by "name", "tag" or "template"; "inactive": true counts switched-off ones too.
void probe_count(const Step& s, ScenarioContext& c) {
  const bool inactive = s.fields.contains("inactive") && flag_of(s.fields, "inactive");
  int given = 0;
  for (const char* key : {"name", "tag", "template"}) given += s.fields.contains(key);
  if (given != 1) throw ScenarioError("needs exactly one of \"name\", \"tag\" and \"template\"");
  const std::string key = s.fields.contains("name")  ? "name"
                          : s.fields.contains("tag") ? "tag"
                                                     : "template";
  const std::string want = text_of(s.fields, key.c_str());
  auto of = [&key](const engine::SceneObject& o) -> const std::string& {
    if (key == "name") return o.name();
    return key == "tag" ? o.tag() : o.template_name();
  };
  int n = 0;
  for (const auto& o : c.engine().scene().objects())
    if (!o->marked_for_removal() && (inactive || o->active_in_hierarchy()) && of(*o) == want) ++n;
  c.emit(s, n);
}

// Takes effect at the end of the next frame, as a reload asked for by the game does.
void reload(const Step&, ScenarioContext& c) {
  c.engine().request_reload();
  c.step_frames(1);
}

void enable(const Step& s, ScenarioContext& c) {
  c.component(s.fields).set_enabled(flag_of(s.fields, "value"));
}

void frame_time(const Step& s, ScenarioContext& c) {
  const double t = number_of(s.fields, "value");
  if (!(t > 0 && t <= 1.0 / 3)) throw ScenarioError("\"value\" must be in (0, 1/3] seconds");
  c.frame_time = t;
}

Step condition_of(const Step& s) {
  const Json& until = field_of(s.fields, "until");
  if (!until.is_object() || !until.contains("probe") || !until["probe"].is_string() ||
      !until.contains("expect"))
    throw ScenarioError("\"until\" must be a probe with \"expect\"");
  Step probe{s.index, until, until["probe"].get<std::string>(), true};
  if (!scenario_probes().count(probe.kind))
    throw ScenarioError("\"until\": unknown probe '" + probe.kind + "'");
  return probe;
}

// Runs frames until the probe "until" reads what it expects; past "timeout"
// seconds of game time the scenario fails with what it read last.
void wait_until(const Step& s, ScenarioContext& c) {
  const Step probe = condition_of(s);
  const double timeout = number_of(s.fields, "timeout");
  if (!(timeout >= 0 && timeout <= kMaxScenarioSeconds))
    throw ScenarioError("\"timeout\" must be seconds, 0 to " +
                        std::to_string(int(kMaxScenarioSeconds)));
  const double end = c.engine().time().time + timeout;
  for (;;) {
    const Json value = c.read_probe(probe);
    const auto diff = mismatches(probe.fields["expect"], value);
    if (diff.empty()) return;
    if (c.engine().time().time >= end || c.engine().quit_requested())
      throw ScenarioError("\"until\" still unmet after " + std::to_string(timeout) +
                          " s: " + diff.front());
    c.step_frames(1);
  }
}

const bool registered = [] {
  auto& a = scenario_actions();
  a["reload"] = reload;
  a["enable"] = enable;
  a["frame_time"] = frame_time;
  a["wait_until"] = wait_until;
  auto& p = scenario_probes();
  p["exists"] = probe_exists;
  p["active_state"] = probe_active_state;
  p["count"] = probe_count;
  return true;
}();

}  // namespace
}  // namespace app
