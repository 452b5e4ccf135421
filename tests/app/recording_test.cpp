/*
 * Records sessions to disk, plays them back and checks that the replay matches, or that it stops
 * with a telling error. A small component turns input and random draws into fields, which the
 * probes in a scenario read back. Scenarios and recordings take the same path through play(): the
 * file is read, an engine is built with its seed, the scene is loaded and the probe lines are
 * collected, with a recorder attached if asked for. Tests then compare the live lines with the
 * replayed ones, or alter a recording's lines and expect a ScenarioError. One test steps the
 * engine and its recorder directly, without a scenario.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/scenario.hpp"
#include "app/session_recording.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/input/input.hpp"

using namespace engine;

namespace {

// Reacts to input and to chance, so a replay that drifts by a frame shows.
class Shooter : public Component {
  ENGINE_COMPONENT(Shooter)
 public:
  int shots = 0;
  int luck = 0;
  // The names given here are the ones by which the scenarios probe and set the values.
  void fields(Fields& f) override { f("shots", shots)("luck", luck); }
  void on_update() override {
    // A press counts 100 on a touch device and 1 elsewhere, so a replay that loses the touch
    // setting shows up in the sum.
    if (input().get_button_down("Fire1")) shots += is_touch_device() ? 100 : 1;
    if (input().get_key_down(KeyCode::R)) shots += 10;
    // Drawn on every update, input or not, so the sum depends on both the seed and the number of
    // frames.
    luck += Random::instance().range(0, 100);
  }
};
ENGINE_REGISTER_COMPONENT(Shooter);

struct Recording : ::testing::Test {
  // Process id and test name together keep tests that run at the same time out of each other's
  // files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("sh_recording_test_" + std::to_string(::getpid()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::create_directories(dir);
    Log::instance().set_echo(false);
    std::ofstream(dir / "scene.json")
        << R"({"objects": [{"name": "Rig", "components": [{"type": "Shooter"}]}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Plays a scenario or a recording in an engine of its own and returns the probe lines. With a
  // record path the run is recorded as well: the recorder is attached before the scene loads and
  // saved after the last step. It is a service of the engine, so the pointer is good only within
  // this call.
  std::vector<Json> play(const std::filesystem::path& file,
                         const std::filesystem::path& record = {}) {
    const app::Scenario s = app::read_scenario(file, dir);
    Engine e({.headless = true, .seed = s.seed});
    app::SessionRecorder* rec = nullptr;
    if (!record.empty()) {
      rec = &e.service<app::SessionRecorder>(record, s.scene.string(), s.seed, s.frame_time,
                                             s.advert_cap);
      rec->attach();
    }
    load_scene_file(e.scene(), s.scene);
    std::vector<Json> lines;
    app::play_scenario(
        e, s, [&](const Json& l) { lines.push_back(l); }, rec);
    std::string error;
    if (rec) {
      EXPECT_TRUE(rec->save(error)) << error;
    }
    return lines;
  }
};

TEST_F(Recording, AReplayedSessionGivesTheSameProbesFrameForFrame) {
  std::ofstream(dir / "session.json") << R"({"scene": "scene.json", "seed": 5, "steps": [
    {"do": "press", "at": 0.5, "button": "Fire1", "frames": 3},
    {"probe": "field", "after": 0.25, "path": "Rig", "component": "Shooter", "field": "shots"},
    {"do": "press", "key": "R"},
    {"do": "set_field", "after": 0.1, "path": "Rig", "component": "Shooter", "field": "shots", "value": 3},
    {"do": "hold", "button": "Fire1", "after": 0.2},
    {"probe": "field", "after": 0.5, "path": "Rig", "component": "Shooter", "field": "shots"},
    {"probe": "field", "path": "Rig", "component": "Shooter", "field": "luck"}
  ]})";
  const auto live = play(dir / "session.json", dir / "recorded.json");
  const auto replay = play(dir / "recorded.json");
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0]["value"], 1);
  // Fire1 held for three frames counts once, as only the frame it goes down matters: 1. R makes it
  // 11, set_field puts it to 3, and the later hold adds one: 4.
  EXPECT_EQ(live[1]["value"], 4);
  ASSERT_EQ(replay.size(), live.size());
  for (std::size_t i = 0; i < live.size(); ++i)
    for (const char* key : {"frame", "value", "field"})
      EXPECT_EQ(replay[i][key], live[i][key]) << i;
}

TEST_F(Recording, ASessionPlayedAsOnATouchDeviceReplaysAsOne) {
  std::ofstream(dir / "session.json") << R"({"scene": "scene.json", "touch": true, "steps": [
    {"do": "press", "at": 0.1, "button": "Fire1"},
    {"probe": "field", "after": 0.1, "path": "Rig", "component": "Shooter", "field": "shots"}
  ]})";
  const auto live = play(dir / "session.json", dir / "recorded.json");
  // Nothing here tells the replay about touch; it has to come from the recording.
  const auto replay = play(dir / "recorded.json");
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]["value"], 100);
  ASSERT_EQ(replay.size(), 1u);
  EXPECT_EQ(replay[0]["value"], 100);
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// lines_of() drops the line ends, so they are put back here. Leaving out the last one makes the
// file end as an interrupted write would.
void write_lines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                 bool last_newline = true) {
  std::ofstream out(file);
  for (std::size_t i = 0; i < lines.size(); ++i)
    out << lines[i] << (i + 1 < lines.size() || last_newline ? "\n" : "");
}

// A session with no scenario, as the plain headless run and the window play
// one: the recorder alone writes it, a frame at a time.
TEST_F(Recording, APlainSessionIsOnDiskAsItGoesAndReplaysToTheSameChecksums) {
  {
    // The same seed goes to the engine and to the recorder, since the replay builds its engine
    // from the recorded one. The block ends this engine before the replay starts another.
    Engine e({.headless = true, .seed = 9});
    auto* rec = app::start_recording(e, (dir / "plain.rec").string(), (dir / "scene.json").string(),
                                     9, 1.0 / 60);
    e.load_scene((dir / "scene.json").string(), scene_file_loader(dir / "scene.json"));
    for (int f = 1; f <= 200; ++f) {
      if (f % 50 == 0) input().script().press_button("Fire1", 2);
      e.step(f % 3 ? 1.0 / 60 : 1.0 / 30);  // a window's uneven frames
    }
    // Before the end is written everything so far is there: a crash loses nothing flushed.
    const auto so_far = lines_of(dir / "plain.rec");
    EXPECT_GE(std::count_if(so_far.begin(), so_far.end(),
                            [](const std::string& l) { return l.find("checksum") != l.npos; }),
              3);
    std::string error;
    EXPECT_TRUE(rec->save(error)) << error;
  }
  const app::Scenario s = app::read_scenario(dir / "plain.rec", dir);
  EXPECT_EQ(s.seed, 9u);
  EXPECT_GE(s.checksums.size(), 3u);
  // The replay throws when it differs from the recording, so finishing without an exception is the
  // comparison itself.
  EXPECT_NO_THROW(play(dir / "plain.rec"));
}

TEST_F(Recording, AReplayOutOfStepNamesTheFirstFrameThatDiffers) {
  std::ofstream(dir / "session.json") << R"({"scene": "scene.json", "seed": 5, "steps": [
    {"do": "press", "at": 0.5, "button": "Fire1"}, {"do": "wait", "at": 4}]})";
  play(dir / "session.json", dir / "recorded.rec");
  // The first line holds the seed, written without a space after the colon. The edit relies on
  // that: if the text is not found, replace() throws std::out_of_range and the test fails.
  auto lines = lines_of(dir / "recorded.rec");
  // Another seed: the luck drawn each frame differs from the first second on.
  lines[0].replace(lines[0].find("\"seed\":5"), 8, "\"seed\":6");
  write_lines(dir / "other_seed.rec", lines);
  try {
    play(dir / "other_seed.rec");
    ADD_FAILURE() << "a replay out of step passed";
  } catch (const app::ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("differs from the recording at frame 60"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(Recording, DamagedAndCutOffRecordingsNameTheLineAndFrame) {
  std::ofstream(dir / "session.json") << R"({"scene": "scene.json", "steps": [
    {"do": "press", "at": 0.5, "button": "Fire1"}, {"do": "wait", "at": 2}]})";
  play(dir / "session.json", dir / "recorded.rec");
  const auto good = lines_of(dir / "recorded.rec");
  // The cases below overwrite the lines at index 2, 3 and 4, so a shorter recording must stop the
  // test here.
  ASSERT_GT(good.size(), 5u);
  struct Case {
    std::vector<std::string> lines;
    bool last_newline;
    const char* says;
  };
  auto cut = good;
  // Half of the last record, written without a line end.
  cut.back().resize(cut.back().size() / 2);
  auto damaged = good;
  damaged[3] = "{\"frame\": 31, \"button\": 7, \"held\": true}";
  auto garbled = good;
  garbled[2] = "\x01\x02 not a record";
  auto backwards = good;
  // Well formed in itself; only its frame number goes back behind the records before it.
  backwards[4] = "{\"frame\": 1, \"button\": \"Fire1\", \"held\": false}";
  const Case cases[] = {
      {cut, false, "cut off"},
      {damaged, true, "recording line 4, after frame"},
      {garbled, true, "recording line 3, after frame"},
      {backwards, true, "out of order"},
  };
  for (const Case& c : cases) {
    // The same file is used for every case; opening it for writing empties it, so nothing of the
    // previous case remains.
    write_lines(dir / "bad.rec", c.lines, c.last_newline);
    try {
      play(dir / "bad.rec");
      ADD_FAILURE() << c.says;
    } catch (const app::ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
