/*
 * Drives the day and night cycle with chosen clock times and checks the sun, stars, lamps,
 * cameras, label and fog that follow from them. The clock counts seconds of a day: below 43200 is
 * the day half, from 43200 on the night half. World::load builds the scene and runs one frame, so
 * a test starts after the cycle's first update. Later changes to cycle->time show only once
 * another frame has been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/sniper_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/text.hpp"
#include "world/day_night_cycle.hpp"

namespace game {
namespace {

using engine::Json;
constexpr double kFrame = 1.0 / 60;

// The cycle with a sun, stars, two lamps, a label and both cameras; the
// third-person camera's rig is on, as when the player switches to it.
struct World {
  engine::Engine e;
  DayNightCycle* cycle = nullptr;

  // speed is clock seconds per second of frame time: at 60 each frame moves the clock by one
  // second, the frame inside load included.
  void load(float time, int speed = 0, bool fog = true) {
    // No field of the cycle names the lamps; what marks them is the tag "light".
    auto lamp = [](const char* name) {
      return Json{{"name", name},
                  {"tag", "light"},
                  {"components", {{{"type", "Light"}, {"lightType", 2}}}}};
    };
    Json objects = {{{"name", "Sun"}, {"components", {{{"type", "Light"}, {"lightType", 1}}}}},
                    {{"name", "Stars"}, {"components", {{{"type", "StarField"}}}}},
                    lamp("LampA"),
                    lamp("LampB"),
                    {{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                    {{"name", "Fps"}, {"components", {{{"type", "Camera"}}}}},
                    {{"name", "Tps"}, {"components", {{{"type", "Camera"}}}}},
                    {{"name", "Cycle"},
                     {"components",
                      {{{"type", "DayNightCycle"},
                        {"time", time},
                        {"speed", speed},
                        {"activeFog", fog},
                        {"fogDay", {0.6, 0.7, 0.8, 1}},
                        {"fogNight", {0.0, 0.0, 0.1, 1}},
                        {"sun", "/Sun"},
                        {"timeText", "/Label"},
                        {"star", "/Stars"},
                        {"fpsCamera", "/Fps"},
                        {"tpsCamera", "/Tps"}}}}}};
    engine::load_scene_json(e.scene(), {{"objects", objects}}, "day_night");
    cycle = e.scene().find_component<DayNightCycle>();
    e.step(kFrame);
  }
  engine::SceneObject& obj(const char* name) { return *e.scene().find(name); }
  float sun() { return obj("Sun").get_component<engine::Light>()->intensity; }
  std::string label() { return obj("Label").get_component<engine::Text>()->text; }
  engine::RenderingPath path(const char* cam) {
    return obj(cam).get_component<engine::Camera>()->renderingPath;
  }
  engine::Color fog() { return engine::render_settings(e.scene()).fogColor; }
};

// For tests that need one world; the test of the two halves makes a fresh World for each time
// instead.
struct DayNight : World, ::testing::Test {
  void SetUp() override { engine::Log::instance().set_echo(false); }
  void TearDown() override { engine::Log::instance().set_echo(true); }
};

TEST(DayNightHalves, EachHalfSetsTheSunStarsLampsPathsAndLabel) {
  struct Case {
    float time;
    float intensity;
    bool night;
    const char* label;
  } cases[] = {
      {50000, 2 * (43200 - 50000) / 43200.0f + 2, true, "13:53"},
      {43200, 2, true, "12:00"},
      {86399, 2 * (43200 - 86399) / 43200.0f + 2, true, "23:59"},
      {21600, 1.5f, false, ""},  // the label is left as it was
      {0, 1, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    World t;
    t.load(c.time);
    EXPECT_NEAR(t.sun(), c.intensity, 1e-4);
    EXPECT_NEAR(t.cycle->intensity, c.intensity, 1e-4);
    EXPECT_EQ(t.cycle->night, c.night);
    EXPECT_EQ(t.cycle->day, !c.night);
    EXPECT_EQ(t.label(), c.label);
    EXPECT_EQ(t.obj("Stars").active_self(), c.night);
    EXPECT_EQ(t.obj("LampA").active_self(), c.night);
    EXPECT_EQ(t.obj("LampB").active_self(), c.night);
    const auto want =
        c.night ? engine::RenderingPath::VertexLit : engine::RenderingPath::UsePlayerSettings;
    EXPECT_EQ(t.path("Fps"), want);
    EXPECT_EQ(t.path("Tps"), want);
  }
}

TEST_F(DayNight, ClockStandsStillAtSpeedZeroAndShowsItsSpan) {
  // The half second is dropped from the text, which shows 13:53:20.
  load(50000.5f);
  for (int i = 0; i < 30; ++i) e.step(kFrame);
  EXPECT_FLOAT_EQ(cycle->time, 50000.5f);
  EXPECT_EQ(cycle->currentTime, "13:53:20");
  EXPECT_EQ(cycle->days, 0);
}

// The texts are made again only when the second or the minute turns over; a
// label someone else wrote over is set right at the next frame.
TEST_F(DayNight, ClockTextsFollowEverySecondAndMinuteAtNight) {
  load(50398.5f, 60);  // one second a frame, from 13:59:58.5
  const char* want[][2] = {{"13:59:59", "13:59"}, {"14:00:00", "14:00"}, {"14:00:01", "14:00"}};
  EXPECT_EQ(cycle->currentTime, want[0][0]);
  EXPECT_EQ(label(), want[0][1]);
  // The frame inside load has already produced the first pair, so the loop starts at the second.
  for (int i = 1; i < 3; ++i) {
    obj("Label").get_component<engine::Text>()->text = "scribbled";
    e.step(kFrame);
    EXPECT_EQ(cycle->currentTime, want[i][0]);
    EXPECT_EQ(label(), want[i][1]);
  }
}

TEST_F(DayNight, PassingTheEndOfTheDayStartsTheNextAtNoughtWithDaylight) {
  load(86399, 120);  // one frame carries it 2 s past the end
  // The clock restarts at exactly 0 and the extra second is not carried over: 86399 + 2 gives 0
  // and not 1. The next frame then brings it to 2.
  EXPECT_FLOAT_EQ(cycle->time, 0);
  EXPECT_EQ(cycle->days, 1);
  EXPECT_TRUE(cycle->day);
  e.step(kFrame);
  EXPECT_NEAR(sun(), 1 + 2 / 43200.0f, 1e-4);
  EXPECT_FLOAT_EQ(cycle->time, 2);
  EXPECT_EQ(cycle->days, 1);
}

TEST_F(DayNight, FogDarkensWithTheNightAndIsBackToTheDayColourByDay) {
  load(80000, 0);
  // The night fog is a blend from the night colour to the day colour, weighted by the square of
  // the sun's intensity. At 80000 the intensity is about 0.296 and the weight about 0.088, so red
  // comes to about 0.053.
  const float k = std::pow(2 * (43200 - 80000) / 43200.0f + 2, 2.0f);
  EXPECT_NEAR(fog().r, 0.6f * k, 1e-4);
  EXPECT_NEAR(fog().b, 0.1f + 0.7f * k, 1e-4);
  cycle->time = 1000;  // after the turn of the day
  e.step(kFrame);
  EXPECT_EQ(fog(), (engine::Color{0.6f, 0.7f, 0.8f, 1}));
}

TEST_F(DayNight, FogLeftAloneWhenNotActive) {
  // Set before load, so that the first night frame is covered as well as the later day frame.
  engine::render_settings(e.scene()).fogColor = {0.3f, 0.2f, 0.1f, 1};
  load(80000, 0, false);
  cycle->time = 1000;
  e.step(kFrame);
  EXPECT_EQ(fog(), (engine::Color{0.3f, 0.2f, 0.1f, 1}));
}

TEST_F(DayNight, ALampRemovedSinceStartIsSkipped) {
  load(50000);
  // The lamp goes after the cycle has run its first frame. A day frame and a night frame must then
  // still switch the remaining lamp off and on.
  e.scene().remove(obj("LampA"));
  e.step(kFrame);
  cycle->time = 1000;
  e.step(kFrame);
  EXPECT_FALSE(obj("LampB").active_self());
  cycle->time = 50000;
  e.step(kFrame);
  EXPECT_TRUE(obj("LampB").active_self());
}

TEST_F(DayNight, TheThirdPersonCameraGetsOneListenerByDayAndOnlyWhenOn) {
  load(1000);
  EXPECT_EQ(obj("Tps").get_components<engine::AudioListener>().size(), 1u);
  // Five more day frames must not add a second listener to the first.
  for (int i = 0; i < 5; ++i) e.step(kFrame);
  EXPECT_EQ(obj("Tps").get_components<engine::AudioListener>().size(), 1u);
  EXPECT_EQ(obj("Fps").get_component<engine::AudioListener>(), nullptr);
}

TEST_F(DayNight, CamerasSwitchedOffKeepTheirPath) {
  load(50000);
  // The camera is switched off while it still has its night path. The day frame then changes only
  // the first-person camera, and the disabled one gets no listener either.
  obj("Tps").get_component<engine::Camera>()->set_enabled(false);
  cycle->time = 1000;
  e.step(kFrame);
  EXPECT_EQ(path("Tps"), engine::RenderingPath::VertexLit);
  EXPECT_EQ(path("Fps"), engine::RenderingPath::UsePlayerSettings);
  EXPECT_EQ(obj("Tps").get_component<engine::AudioListener>(), nullptr);
}

}  // namespace
}  // namespace game
