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
  void fields(Fields& f) override { f("shots", shots)("luck", luck); }
  void on_update() override {
    if (input().get_button_down("Fire1")) shots += is_touch_device() ? 100 : 1;
    if (input().get_key_down(KeyCode::R)) shots += 10;
    luck += Random::instance().range(0, 100);
  }
};
ENGINE_REGISTER_COMPONENT(Shooter);

struct Recording : ::testing::Test {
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

  std::vector<Json> play(const std::filesystem::path& file,
                         const std::filesystem::path& record = {}) {
    const app::Scenario s = app::read_scenario(file, dir);
    Engine e({.headless = true, .seed = s.seed});
    app::SessionRecorder* rec = nullptr;
    if (!record.empty()) {
      rec = &e.service<app::SessionRecorder>(record, s.scene.string(), s.seed, s.frame_time);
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
  const auto replay = play(dir / "recorded.json");
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]["value"], 100);
  ASSERT_EQ(replay.size(), 1u);
  EXPECT_EQ(replay[0]["value"], 100);
}

}  // namespace
