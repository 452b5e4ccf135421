#pragma once
// A scenario: a scene, a seed, a frame time and a list of timed steps (actions
// and probes). The runner plays it headless and prints one JSON line per probe.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace app {

using Json = nlohmann::json;

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No scenario waits past this much game time: a wait of a million seconds
// would keep the runner busy for hours.
inline constexpr double kMaxScenarioSeconds = 3600;

struct Step {
  int index = 0;
  Json fields;       // the step as written
  std::string kind;  // the action ("do") or the probe ("probe")
  bool probe = false;
};

struct Scenario {
  std::string file;
  std::filesystem::path scene;
  std::uint64_t seed = 1;
  double frame_time = 1.0 / 60;
  // Scripted sessions show every advert asked for unless they test the cap.
  double advert_cap = 0;
  bool touch = false;  // played as on a touch device
  std::vector<Step> steps;
  Json inputs = Json::array();            // a recorded session's device events, by frame
  std::map<long, double> frame_times;     // a recording's frame time from that frame on
  std::map<long, std::string> checksums;  // a recording's state checksums by frame
};

// One step of a file, checked; "index" is its place in the list.
Step read_step(const Json& j, int index);

// Reads and checks a scenario file; unknown actions and probes are errors here,
// before anything runs.
Scenario read_scenario(const std::filesystem::path& file, const std::filesystem::path& assets);

// What a step handler sees.
class ScenarioContext {
 public:
  ScenarioContext(engine::Engine& e, std::function<void(const Json&)> out)
      : engine_(e), out_(std::move(out)) {}
  engine::Engine& engine() { return engine_; }
  engine::SceneObject& object(const Json& step) const;   // step["path"], must exist
  engine::Component& component(const Json& step) const;  // step["path"] + step["component"]
  void emit(const Step& step, Json value);
  // Runs a probe without printing it or checking its expectation: its value.
  Json read_probe(const Step& probe);
  void step_frames(long frames);
  const std::map<long, double>* frame_times = nullptr;
  double frame_time = 1.0 / 60;
  // Log lines a probe has read; a filtered probe leaves the others for later ones.
  std::vector<bool> log_read;

 private:
  engine::Engine& engine_;
  std::function<void(const Json&)> out_;
  Json* capture_ = nullptr;
};

// A step's own fields; a missing one or one of the wrong kind names the field.
const Json& field_of(const Json& step, const char* key);
std::string text_of(const Json& step, const char* key);
double number_of(const Json& step, const char* key);
bool flag_of(const Json& step, const char* key);

// Every difference between what a probe expects and what it read, one a line
// ("\"self\": expected true, got false"); empty when they agree.
std::vector<std::string> mismatches(const Json& expected, const Json& got);

using StepHandler = std::function<void(const Step&, ScenarioContext&)>;

// The action and probe tables; subsystems add theirs.
std::map<std::string, StepHandler>& scenario_actions();
std::map<std::string, StepHandler>& scenario_probes();

// Actions that only drive input: a recording keeps their events, not the steps.
std::set<std::string>& input_actions();

class SessionRecorder;

// Runs the scenario to its last step; throws ScenarioError naming the step.
// A recording's inputs are fed back at the frames they came in.
void play_scenario(engine::Engine& engine, const Scenario& scenario,
                   std::function<void(const Json&)> out, SessionRecorder* recorder = nullptr);

}  // namespace app
