/*
 * Writes small JSON scenarios to disk, plays them in a headless engine and checks the reported
 * lines or the error text. A JSON value goes through write(), which stores the file and has it
 * parsed, then through play(), which loads the scene, runs the steps and appends what they report
 * to a vector. The steps read, change and call ScenarioCounter, a component declared here. A probe
 * whose "expect" is not met throws ScenarioError, so a test that plays to its end has had its
 * expectations checked along the way.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/scenario.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

namespace {

// A nested record, so that a dotted field such as "gauge.level" has something to descend into. The
// texts passed to f are the names such a path must use.
struct Gauge {
  bool on = false;
  int level = 0;
  void fields(Fields& f) { f("on", on)("level", level); }
};

class ScenarioCounter : public Component {
  ENGINE_COMPONENT(ScenarioCounter)
 public:
  int count = 0;
  Gauge gauge;
  // A field path goes through this reference: "partner.count" reads the count of the other
  // counter.
  Ref<ScenarioCounter> partner;
  void fields(Fields& f) override { f("count", count)("gauge", gauge)("partner", partner); }
  void on_update() override {
    // Logs again on every update while count stays at 100 or more. A test gets there by adding 99
    // to a starting count of 1.
    if (count >= 100) log_info("counter full");
  }
  // Logs as well as adds, so that a log probe can prove the call ran and with which argument.
  void Add(int n) {
    count += n;
    log_info("added " + std::to_string(n));
  }
  // A "call" step finds the operation by this text; a name not bound here ends in "has no
  // operation".
  static void describe(ClassBuilder& b) { b.on("Add", &ScenarioCounter::Add); }
};
ENGINE_REGISTER_COMPONENT(ScenarioCounter);

struct Scenarios : ::testing::Test {
  // The process id and the test's name keep tests that run in parallel out of each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("sh_scenario_test_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<Json> lines;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    Log::instance().set_echo(false);
    // The log is shared by the whole process, so lines left by an earlier test could otherwise
    // satisfy or upset a log probe.
    Log::instance().clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Sets "scene" itself and overwrites one given in j, so a bad scene name cannot be tested
  // through here. Faults that the parser finds are thrown before an engine exists.
  app::Scenario write(const Json& j, const char* scene = "counter_scene.json") {
    Json full = j;
    full["scene"] = std::string(SH_SOURCE_DIR) + "/tests/fixtures/" + scene;
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // read_scenario opens it.
    std::ofstream(dir / "s.json") << full.dump();
    return app::read_scenario(dir / "s.json", SH_SOURCE_DIR "/assets");
  }
  // Each call gets a new engine with the scenario's own seed, but lines is only appended to: a
  // second play in one test adds to the first one's lines.
  void play(const app::Scenario& s) {
    Engine e({.headless = true, .seed = s.seed});
    e.load_scene(s.scene.string(), scene_file_loader(s.scene));
    app::play_scenario(e, s, [&](const Json& line) { lines.push_back(line); });
  }
};

TEST_F(Scenarios, ActionsAndProbesRunAtTheirTimes) {
  // "at" is an absolute time and "after" counts from the step before: the call runs at 0.5 s, the
  // switch-off at 0.5 + 1 = 1.5 s. The count goes from 1 to 5. The second log probe expects
  // nothing, because the first has already taken "added 4".
  play(write(Json::parse(R"({"steps": [
    {"do": "call", "at": 0.5, "path": "Board", "component": "ScenarioCounter", "name": "Add", "arg": 4},
    {"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "count", "expect": 5},
    {"do": "set_key", "key": "TotalCredits", "value": 700},
    {"probe": "key", "key": "TotalCredits", "expect": 700},
    {"probe": "tag_count", "tag": "Lamp", "expect": 2},
    {"do": "set_active", "path": "Board/Light", "value": false, "after": 1},
    {"probe": "active", "path": "Board/Light", "expect": false},
    {"probe": "log", "filter": "added", "expect": ["added 4"]},
    {"probe": "log", "filter": "added", "expect": []}
  ]})")));
  // Only the six probes report a line; the three actions do not, so lines[3] is the "active"
  // probe.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NEAR(lines[0]["t"].get<double>(), 0.5, 1e-9);
  EXPECT_EQ(lines[0]["frame"], 30);
  EXPECT_NEAR(lines[3]["t"].get<double>(), 1.5, 1e-9);
}

TEST_F(Scenarios, BadStepsNameTheStep) {
  struct Case {
    const char* steps;
    const char* says;
  };
  // These are found while the file is read, so write() alone must throw and no scene is loaded.
  const Case bad_files[] = {
      {R"([{"do": "dance"}])", "step 0: unknown action 'dance'"},
      {R"([{"probe": "mood"}])", "step 0: unknown probe 'mood'"},
      {R"([{"do": "call", "probe": "field"}])", "step 0: needs exactly one"},
      {R"([{"do": "wait", "at": -1}])", "step 0: \"at\" must be seconds"},
  };
  try {
    write(Json{{"steps", Json::array()}, {"seed", -1}});
    ADD_FAILURE() << "negative seed";
  } catch (const app::ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("\"seed\" must be"), std::string::npos) << e.what();
  }
  for (const Case& c : bad_files) {
    try {
      write(Json{{"steps", Json::parse(c.steps)}});
      ADD_FAILURE() << c.steps;
    } catch (const app::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // These parse as steps but fail once checked against the scene, the value's type or the time
  // limit. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The limit of 3600 s holds
  // for the whole run: two waits of 3000 s each fit alone, yet the second ends at 6000 s.
  const Case bad_runs[] = {
      {R"([{"do": "wait"}, {"do": "call", "path": "Nope", "component": "X", "name": "Y"}])",
       "step 1 (call): \"path\": no object at 'Nope'"},
      {R"([{"do": "call", "path": "Board", "component": "X", "name": "Y"}])", "no X on 'Board'"},
      {R"([{"do": "call", "path": "Board", "component": "ScenarioCounter", "name": "Y"}])",
       "has no operation 'Y'"},
      {R"([{"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "nope"}])",
       "has no field 'nope'"},
      {R"([{"do": "set_field", "path": "Board", "component": "ScenarioCounter", "field": "count", "value": "x"}])",
       "expected an integer"},
      {R"([{"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "count", "expect": 2}])",
       "expected 2, got 1"},
      {R"([{"do": "set_field", "path": "Board", "component": "ScenarioCounter", "field": "count", "value": 4294967297}])",
       "number out of range"},
      {R"([{"do": "set_field", "path": "Board", "component": "ScenarioCounter", "field": "count", "value": 1e20}])",
       "number out of range"},
      {R"([{"do": "set_key", "key": "TotalCredits", "value": 5000000000}])", "number out of range"},
      {R"([{"do": "wait", "at": 1000000}])", "step 0 (wait): waits past 3600 s"},
      {R"([{"do": "wait", "after": 3000}, {"do": "wait", "after": 3000}])",
       "step 1 (wait): waits past"},
      {R"([{"do": "wait", "frames_before": 100000000}])", "waits past"},
  };
  for (const Case& c : bad_runs) {
    try {
      play(write(Json{{"steps", Json::parse(c.steps)}}));
      ADD_FAILURE() << c.steps;
    } catch (const app::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(Scenarios, ProbesSeeSwitchedOffObjectsRecordsAndReferences) {
  // Spare/Lamp2 is on itself but off in the hierarchy, so a plain count leaves it out and
  // "inactive" brings it in: 1 lamp against 3.
  play(write(Json::parse(R"({"steps": [
    {"probe": "exists", "path": "Spare/Lamp2", "expect": true},
    {"probe": "exists", "path": "Board/Nope", "expect": false},
    {"probe": "active_state", "path": "Spare/Lamp2", "expect": {"self": true, "hierarchy": false}},
    {"probe": "count", "tag": "Lamp", "expect": 1},
    {"probe": "count", "tag": "Lamp", "inactive": true, "expect": 3},
    {"probe": "count", "name": "Lamp2", "inactive": true, "expect": 2},
    {"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "gauge.level", "expect": 3},
    {"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "partner.count", "expect": 9}
  ]})"),
             "hunt_steps_scene.json"));
  EXPECT_EQ(lines.size(), 8u);
}

TEST_F(Scenarios, ActionsWaitForConditionsAndSwitchComponents) {
  // A frame of 0.015625 s is 1/64 s, which binary floating point holds exactly, so 64 frames make
  // 1 s. Adding 99 brings the count to 100 and on_update logs "counter full", which ends the wait.
  // That wait's own log probe leaves "added 99" for the next one to find. The reload brings the
  // count back to 1.
  play(write(Json::parse(R"({"steps": [
    {"do": "frame_time", "value": 0.015625},
    {"do": "wait", "frames": 64},
    {"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "count", "expect": 1},
    {"do": "call", "path": "Board", "component": "ScenarioCounter", "name": "Add", "arg": 99, "at": 1.5},
    {"do": "wait_until", "timeout": 1, "until": {"probe": "log", "filter": "full", "expect": ["counter full"]}},
    {"probe": "log", "filter": "added", "expect": ["added 99"]},
    {"do": "enable", "path": "Board", "component": "ScenarioCounter", "value": false},
    {"do": "aim", "path": "Eye", "point": [10, 0, 0]},
    {"probe": "forward", "path": "Eye", "expect": [1, 0, 0]},
    {"do": "aim", "path": "Gun", "point": [-10, 11, 0]},
    {"probe": "forward", "path": "Gun", "frames_before": 2, "expect": [-0.70711, 0.70711, 0]},
    {"do": "reload"},
    {"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "count", "expect": 1}
  ]})"),
             "hunt_steps_scene.json"));
  // Five probes report; the one inside "until" adds no line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["frame"], 64);
  EXPECT_NEAR(lines[0]["t"].get<double>(), 1.0, 1e-9);
}

// Each mismatch and each bad field is named, so one run shows all that is wrong.
TEST_F(Scenarios, FailedStepsNameEveryMismatchAndTheField) {
  struct Case {
    const char* steps;
    const char* says;
  };
  // Keys come out in alphabetical order: "hierarchy" before "self", and "level" before "on"
  // although Gauge lists "on" first. The expected texts depend on that order.
  const Case cases[] = {
      {R"([{"probe": "active_state", "path": "Spare", "expect": {"self": true, "hierarchy": true}}])",
       "\"hierarchy\": expected true, got false; \"self\": expected true, got false"},
      {R"([{"do": "press", "button": 7}])", "step 0 (press): \"button\" must be a text"},
      {R"([{"do": "enable", "path": "Board", "component": "ScenarioCounter"}])", "needs \"value\""},
      {R"([{"do": "wait_until", "timeout": 0.5, "until": {"probe": "exists", "path": "X", "expect": true}}])",
       "still unmet after 0.5"},
      {R"([{"probe": "field", "path": "Board", "component": "ScenarioCounter", "field": "gauge.nope"}])",
       "'gauge' ({\"level\":3,\"on\":true}) has no 'nope'"},
      {R"([{"probe": "count", "tag": "Lamp", "name": "Lamp2"}])", "needs exactly one of"},
      {R"([{"do": "aim", "path": "Eye", "target": "Nowhere"}])", "\"target\": no object at"},
      {R"([{"do": "frame_time", "value": 1}])", "\"value\" must be in (0, 1/3]"},
  };
  for (const Case& c : cases) {
    try {
      play(write(Json{{"steps", Json::parse(c.steps)}}, "hunt_steps_scene.json"));
      ADD_FAILURE() << c.steps;
    } catch (const app::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A bad recording or scene name is found before the first frame, not thrown
// from inside one.
TEST_F(Scenarios, BadRecordingsAndSceneNamesAreErrorsBeforeTheyRun) {
  const char* bad_inputs[] = {
      R"([{"frame": 1, "event": {"mouse": "left", "down": true}}])",
      R"([{"frame": 1, "event": {"pointer": [1e300, 0], "delta": [0, 0]}}])",
      R"([{"frame": 1, "event": {"dance": true}}])",
      R"([{"frame": -1e300, "button": "Fire", "held": true}])",
      R"([{"frame": 1, "axis": "Zoom", "value": "far"}])",
      R"([7])",
  };
  for (const char* inputs : bad_inputs) {
    try {
      play(write(Json{{"steps", Json::array()}, {"inputs", Json::parse(inputs)}}));
      ADD_FAILURE() << inputs;
    } catch (const app::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find("bad recording"), std::string::npos) << e.what();
    }
  }
  // Written by hand, since write() would replace the scene name. A name of 5,000 characters is
  // beyond what common file systems accept, and it must still end as a plain "not found".
  std::ofstream(dir / "long.json") << Json{{"scene", std::string(5000, 'x')}}.dump();
  try {
    app::read_scenario(dir / "long.json", SH_SOURCE_DIR "/assets");
    ADD_FAILURE() << "a 5,000-character scene name";
  } catch (const app::ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    // Keeps the message from repeating the whole name.
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
}

}  // namespace
