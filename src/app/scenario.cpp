/*
 * Reads scenario files into checked steps and plays them against an engine. read_scenario tries
 * the file as a recording first, then as one JSON object, and read_step rejects unknown names
 * through the same tables that play_scenario later calls handlers from, so handlers must be
 * registered before reading. During play, ScenarioContext is what the handlers share: it advances
 * frames, finds objects and takes probe values through emit, which prints and checks them or hands
 * them to read_probe.
 */
#include "app/scenario.hpp"

#include <cmath>

#include "app/recording_file.hpp"
#include "app/session_recording.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/input/input.hpp"

namespace app {

// The table is built on the first call, so the static initialisers that register handlers can use
// it whatever order the source files are initialised in. The two functions below rely on the same
// thing.
std::map<std::string, StepHandler>& scenario_actions() {
  static std::map<std::string, StepHandler> table;
  return table;
}

std::set<std::string>& input_actions() {
  static std::set<std::string> names;
  return names;
}

std::map<std::string, StepHandler>& scenario_probes() {
  static std::map<std::string, StepHandler> table;
  return table;
}

// The result refers into the step, so it is valid only as long as the step is.
const Json& field_of(const Json& step, const char* key) {
  auto it = step.find(key);
  if (it == step.end()) throw ScenarioError(std::string("needs \"") + key + "\"");
  return *it;
}

std::string text_of(const Json& step, const char* key) {
  const Json& v = field_of(step, key);
  if (!v.is_string()) throw ScenarioError(std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

double number_of(const Json& step, const char* key) {
  const Json& v = field_of(step, key);
  if (!v.is_number()) throw ScenarioError(std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

bool flag_of(const Json& step, const char* key) {
  const Json& v = field_of(step, key);
  if (!v.is_boolean()) throw ScenarioError(std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

namespace {

// Numbers compare as numbers (3 == 3.0), with a little room for float fields.
void compare(const Json& want, const Json& got, const std::string& where,
             std::vector<std::string>& out) {
  // "where" grows with each level of nesting: expecting {"pos": [1, 2]} and reading {"pos": [1,
  // 3]} reports "pos"[1]: expected 2, got 3.
  const std::string at = where.empty() ? "" : where + ": ";
  if (want.is_number() && got.is_number()) {
    // 3 against 3.00005 agrees, 3 against 3.001 does not.
    if (std::abs(want.get<double>() - got.get<double>()) > 1e-4)
      out.push_back(at + "expected " + want.dump() + ", got " + got.dump());
    return;
  }
  // Arrays of different lengths skip this branch and are reported whole by the last line, not
  // element by element.
  if (want.is_array() && got.is_array() && want.size() == got.size()) {
    for (std::size_t i = 0; i < want.size(); ++i)
      compare(want[i], got[i], where + "[" + std::to_string(i) + "]", out);
    return;
  }
  // An expected record names only the members it checks.
  if (want.is_object() && got.is_object()) {
    for (auto it = want.begin(); it != want.end(); ++it) {
      const std::string member = where + (where.empty() ? "" : ".") + "\"" + it.key() + "\"";
      if (!got.contains(it.key()))
        out.push_back(member + ": expected " + it->dump() + ", missing");
      else
        compare(*it, got[it.key()], member, out);
    }
    return;
  }
  if (want != got) out.push_back(at + "expected " + want.dump() + ", got " + got.dump());
}

std::filesystem::path find_scene(const std::string& name, const std::filesystem::path& scenario_dir,
                                 const std::filesystem::path& assets) {
  // The first hit wins: beside the scenario, then the working directory, then the assets. An
  // absolute name replaces the base when joined, so it is found as it stands.
  for (const auto& base : {scenario_dir, std::filesystem::current_path(), assets}) {
    const auto p = base / name;
    std::error_code ec;  // a name too long for the file system is simply not there
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  constexpr std::size_t kShown = 80;
  throw ScenarioError("scene '" + name.substr(0, kShown) + (name.size() > kShown ? "...'" : "'") +
                      " not found");
}

}  // namespace

// Checks a step's form and its name, not the fields its handler needs; those are checked when the
// handler runs.
Step read_step(const Json& j, int index) {
  Step s;
  s.index = index;
  s.fields = j;
  const std::string where = "step " + std::to_string(index);
  if (!j.is_object()) throw ScenarioError(where + ": expected an object");
  // The two are equal when both are present or both are missing.
  if (j.contains("do") == j.contains("probe"))
    throw ScenarioError(where + ": needs exactly one of \"do\" and \"probe\"");
  s.probe = j.contains("probe");
  const Json& kind = s.probe ? j["probe"] : j["do"];
  if (!kind.is_string()) throw ScenarioError(where + ": the action or probe must be a name");
  s.kind = kind.get<std::string>();
  const auto& table = s.probe ? scenario_probes() : scenario_actions();
  if (!table.count(s.kind))
    throw ScenarioError(where + ": unknown " + (s.probe ? "probe '" : "action '") + s.kind + "'");
  // These checks let play_scenario read the timing fields without testing their types again.
  if (j.contains("frame") && !j["frame"].is_number_unsigned())
    throw ScenarioError(where + ": \"frame\" must be a frame number");
  for (const char* timing : {"at", "after"})
    if (j.contains(timing) && (!j[timing].is_number() || j[timing].get<double>() < 0))
      throw ScenarioError(where + ": \"" + timing + "\" must be seconds, 0 or more");
  if (j.contains("frames_before") && !j["frames_before"].is_number_unsigned())
    throw ScenarioError(where + ": \"frames_before\" must be a whole number of frames");
  return s;
}

std::vector<std::string> mismatches(const Json& expected, const Json& got) {
  std::vector<std::string> out;
  compare(expected, got, "", out);
  return out;
}

Scenario read_scenario(const std::filesystem::path& file, const std::filesystem::path& assets) {
  // A recording names its scene as text only; it is resolved here by the same search as a
  // scenario's.
  if (auto recording = read_recording(file)) {
    recording->scene = find_scene(recording->scene.string(), file.parent_path(), assets);
    return *recording;
  }
  Scenario sc;
  sc.file = file.string();
  Json j;
  try {
    j = engine::read_json_file(file);
  } catch (const engine::LoadError& e) {
    throw ScenarioError(e.what());
  }
  // A value of the wrong type makes j.value throw a Json exception, reworded below. A
  // ScenarioError is not one of those, so it leaves with its own message.
  try {
    if (!j.is_object()) throw ScenarioError("expected an object");
    sc.scene =
        find_scene(j.value("scene", std::string("scenes/main.json")), file.parent_path(), assets);
    if (j.contains("seed") && !j["seed"].is_number_unsigned())
      throw ScenarioError("\"seed\" must be a whole number, 0 or more");
    sc.seed = j.value("seed", std::uint64_t{1});
    sc.frame_time = j.value("frame_time", 1.0 / 60);
    sc.touch = j.value("touch", false);
    if (sc.frame_time <= 0 || sc.frame_time > 1.0 / 3)
      throw ScenarioError("frame_time must be in (0, 1/3]");
    if (j.contains("inputs")) sc.inputs = j["inputs"];
    sc.advert_cap = j.value("advert_cap", 0.0);
    if (sc.advert_cap < 0) throw ScenarioError("advert_cap must be seconds, 0 or more");
    const Json steps = j.value("steps", Json::array());
    if (!steps.is_array()) throw ScenarioError("\"steps\" must be a list");
    for (std::size_t i = 0; i < steps.size(); ++i)
      sc.steps.push_back(read_step(steps[i], static_cast<int>(i)));
  } catch (const Json::exception& e) {
    throw ScenarioError(std::string("bad value: ") + e.what());
  }
  return sc;
}

engine::SceneObject& ScenarioContext::object(const Json& step) const {
  const std::string path = text_of(step, "path");
  engine::SceneObject* o = engine_.scene().find(path);
  if (!o) throw ScenarioError("\"path\": no object at '" + path + "'");
  return *o;
}

engine::Component& ScenarioContext::component(const Json& step) const {
  engine::SceneObject& o = object(step);
  const std::string type = text_of(step, "component");
  engine::Component* c = o.get_component(type);
  if (!c) throw ScenarioError("\"component\": no " + type + " on '" + o.path() + "'");
  return *c;
}

// Points capture_ at a local value while the handler runs, so that emit stores its result there.
// The outer pointer is put back on both ways out: a probe may read another probe, and a pointer
// left behind would refer to a dead local. A handler that emits nothing gives null.
Json ScenarioContext::read_probe(const Step& probe) {
  Json value;
  Json* outer = capture_;
  capture_ = &value;
  try {
    scenario_probes().at(probe.kind)(probe, *this);
  } catch (...) {
    capture_ = outer;
    throw;
  }
  capture_ = outer;
  return value;
}

void ScenarioContext::step_frames(long frames) {
  for (long i = 0; i < frames && !engine_.quit_requested(); ++i) {
    // The entry is looked up for the coming frame, before it is stepped: with frame_count at 9, an
    // entry for frame 10 takes effect now. It stays in frame_time until another entry replaces it,
    // so {10: 0.02, 25: 0.05} gives frames 10 to 24 a time of 0.02.
    if (frame_times)
      if (auto it = frame_times->find(engine_.time().frame_count + 1); it != frame_times->end())
        frame_time = it->second;
    engine_.step(frame_time);
  }
}

void ScenarioContext::emit(const Step& step, Json value) {
  // A captured value skips both the output and the expectation.
  if (capture_) {
    *capture_ = std::move(value);
    return;
  }
  Json line = {{"t", engine_.time().time},
               {"frame", engine_.time().frame_count},
               {"step", step.index},
               {"probe", step.kind}};
  for (const char* key : {"path", "component", "field", "key", "tag", "filter", "name"})
    if (step.fields.contains(key)) line[key] = step.fields[key];
  line["value"] = value;
  // Printed before the check, so the output shows the value of a failing probe as well.
  out_(line);
  // A probe may state what it expects: scenario files under tests/ check themselves.
  auto e = step.fields.find("expect");
  if (e == step.fields.end()) return;
  std::string all;
  for (const std::string& m : mismatches(*e, value)) all += (all.empty() ? "" : "; ") + m;
  if (!all.empty()) throw ScenarioError(all);
}

// For each step: wait until it is due, look for a replay failure, record the step if asked, then
// run its handler. A quit request ends the waits but not the list, so the handlers of later steps
// still run.
void play_scenario(engine::Engine& engine, const Scenario& scenario,
                   std::function<void(const Json&)> out, SessionRecorder* recorder) {
  if (!scenario.inputs.empty()) {
    try {
      engine.service<SessionPlayer>(scenario.inputs);
    } catch (const std::exception& e) {
      throw ScenarioError(std::string("bad recording: ") + e.what());
    }
  }
  if (scenario.touch) engine::screen().touch_device = true;
  ScenarioContext ctx(engine, std::move(out));
  ctx.frame_time = scenario.frame_time;
  // A pointer into the caller's scenario, which must outlive the context.
  ctx.frame_times = &scenario.frame_times;
  ReplayChecker* checker =
      scenario.checksums.empty() ? nullptr : &engine.service<ReplayChecker>(scenario.checksums);
  double previous = engine.time().time;
  // Summed frame times carry rounding errors: 60 frames of 1/60 may end a hair under 1.0, and
  // without this slack a step at 1.0 would come one frame late.
  constexpr double kSlack = 1e-7;
  const double max_frames = kMaxScenarioSeconds / scenario.frame_time;
  for (const Step& step : scenario.steps) {
    const Json& s = step.fields;
    double target = previous;
    if (s.contains("at")) target = s["at"].get<double>();
    // "after" overrides "at" when both are given. With previous at 2.0, an "after" of 0.5 makes
    // the step due at 2.5.
    if (s.contains("after")) target = previous + s["after"].get<double>();
    // Taken as a double, so a huge count can be compared with the bound before it is used as a
    // long. At 1/60 the bound is 216000 frames.
    const double frames_asked =
        static_cast<double>(engine.time().frame_count) + s.value("frames_before", 0.0);
    if (target > kMaxScenarioSeconds || frames_asked > max_frames ||
        s.value("frame", 0.0) > max_frames)
      throw ScenarioError("step " + std::to_string(step.index) + " (" + step.kind +
                          "): waits past " + std::to_string(int(kMaxScenarioSeconds)) +
                          " s of game time");
    // The waits add up in this order: frames_before first, then the time, then the absolute frame.
    // One that is already met runs nothing.
    ctx.step_frames(s.value("frames_before", 0L));
    while (engine.time().time + kSlack < target && !engine.quit_requested()) ctx.step_frames(1);
    if (s.contains("frame"))
      while (engine.time().frame_count < s["frame"].get<long>() && !engine.quit_requested())
        ctx.step_frames(1);
    if (checker && !checker->failure().empty()) throw ScenarioError(checker->failure());
    // Set before the handler runs, so "after" counts from the start of the previous step. If that
    // step began at 1.0 and played 60 frames of 1/60 itself, an "after" of 0.5 is already past.
    previous = std::max(target, engine.time().time);
    const auto& table = step.probe ? scenario_probes() : scenario_actions();
    try {
      // Kept as it begins: a step that plays frames itself (an advert watched to
      // its end, a wait) is played again from the same frame.
      if (recorder && !input_actions().count(step.kind))
        recorder->record_step(s, engine.time().frame_count);
      table.at(step.kind)(step, ctx);
    } catch (const std::exception& e) {
      throw ScenarioError("step " + std::to_string(step.index) + " (" + step.kind +
                          "): " + e.what());
    }
  }
  // The last handler may have played frames of its own, after the check inside the loop.
  if (checker && !checker->failure().empty()) throw ScenarioError(checker->failure());
}

}  // namespace app
