/*
 * Checks the sun, torch and flickering light by building small scenes in a real engine, stepping
 * them at a fixed frame time and reading back transforms, light intensity and icon sprites.
 * Components act when the engine steps, so each test sets its fields first, steps, and only then
 * asserts. The sun tests also depend on a static game-started flag that outlives any one engine,
 * which is why the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/image.hpp"
#include "world/lightflicker.hpp"
#include "world/sun.hpp"
#include "world/torch.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Lights : ::testing::Test {
  engine::Engine e;
  void SetUp() override { SniperManager::_GameStarted = false; }
  void TearDown() override { SniperManager::_GameStarted = false; }

  // Adds to the fixture's own engine, so repeated calls within one test leave several suns in the
  // same scene.
  Sun& sun_at(engine::Vec3 at) {
    auto& o = e.scene().create_object("Sun");
    o.transform().set_position(at);
    o.add_component<engine::Light>();
    return o.add_component<Sun>();
  }
};

TEST_F(Lights, SunTurnsOnlyWhileAHuntIsPlayedAndAlwaysFacesTheCentre) {
  // Only the first row meets all three conditions: a manager exists, the game has started and the
  // mode is Playing. Each other row breaks exactly one of them, so a failure points at the
  // condition that was ignored.
  struct Case {
    bool manager, started;
    GameMode mode;
    bool turns;
  } cases[] = {{true, true, GameMode::Playing, true},
               {true, true, GameMode::Paused, false},
               {true, false, GameMode::Playing, false},
               {false, true, GameMode::Playing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.manager << c.started << int(c.mode));
    // A new engine per row keeps the previous row's manager and sun out of the scene; the last row
    // needs there to be no manager at all.
    engine::Engine fresh;
    if (c.manager) {
      // The manager's Instance only: switched off, so it never starts a menu.
      auto& m = fresh.scene().create_object("Manager").add_component<SniperManager>();
      m.set_enabled(false);
      m.gameMode = c.mode;
    }
    SniperManager::_GameStarted = c.started;
    auto& o = fresh.scene().create_object("Sun");
    o.transform().set_position({0, 0, -100});
    Sun& sun = o.add_component<Sun>();
    sun.speed = 30;
    for (int i = 0; i < 60; ++i) fresh.step(kFrame);  // one second: 30 degrees
    const engine::Vec3 p = o.transform().position();
    if (c.turns) {
      // From (0, 0, -100), 30 degrees about the x axis gives y = 50 and z = -86.6, so both the
      // direction and the radius of the orbit are checked.
      EXPECT_NEAR(p.y, 100 * std::sin(glm::radians(30.0f)), 0.05);
      EXPECT_NEAR(p.z, -100 * std::cos(glm::radians(30.0f)), 0.05);
    } else {
      EXPECT_NEAR(p.y, 0, 1e-4);
    }
    // Facing is checked in every row, including those where the sun stands still. The sun stays
    // about 100 from the origin, so normalizing never divides by zero.
    const engine::Vec3 to_centre = glm::normalize(-p);
    EXPECT_GT(glm::dot(o.transform().forward(), to_centre), 0.9999f);
  }
}

TEST_F(Lights, SunStraightAboveOrBelowTheCentreNeverTurnsToNaN) {
  // Straight above or below, the view direction is parallel to the vertical axis, and at 0 there
  // is no direction at all, so that case only has to stay finite.
  for (float y : {200.0f, -200.0f, 0.0f}) {
    Sun& sun = sun_at({0, y, 0});
    for (int i = 0; i < 3; ++i) e.step(kFrame);
    const engine::Quat q = sun.transform().rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                std::isfinite(q.w));
    if (y != 0) {
      EXPECT_NEAR(sun.transform().forward().y, y > 0 ? -1 : 1, 1e-4);
    }
  }
}

TEST_F(Lights, TorchButtonTogglesTheLightAndItsIcon) {
  auto& icon = e.scene().create_object("Icon").add_component<engine::Image>();
  auto& o = e.scene().create_object("Torch");
  auto& light = o.add_component<engine::Light>();
  auto& torch = o.add_component<Torch>();
  torch.torchIcon = &icon;
  torch.ons.name = "TorchOn";
  torch.of.name = "TorchOff";
  torch.on = true;  // a start always begins with the torch off
  e.step(kFrame);
  EXPECT_FALSE(light.enabled());
  EXPECT_EQ(icon.sprite.name, "TorchOff");
  // The first step left the torch off, so the first press must turn it on.
  for (bool want : {true, false, true}) {
    torch.TorchOn();
    e.step(kFrame);
    EXPECT_EQ(light.enabled(), want);
    EXPECT_EQ(icon.sprite.name, want ? "TorchOn" : "TorchOff");
  }
}

TEST_F(Lights, TorchWithoutIconOrLightStillToggles) {
  Torch& torch = e.scene().create_object("Bare").add_component<Torch>();
  e.step(kFrame);
  torch.TorchOn();
  e.step(kFrame);
  EXPECT_TRUE(torch.on);
}

TEST_F(Lights, FlickerWandersWithinItsBoundsSmoothly) {
  // A fixed seed makes the sampled intensities repeat from run to run.
  engine::Random::instance().seed(3);
  auto& o = e.scene().create_object("Fire");
  auto& light = o.add_component<engine::Light>();
  auto& flicker = o.add_component<Lightflicker>();
  flicker.minFlickerIntensity = 0.5f;
  flicker.maxFlickerIntensity = 2.5f;
  // The starting lo and hi lie outside the 0.5 to 2.5 range, so the first sample replaces both; a
  // negative last means there is no earlier frame to compare with.
  float lo = 10, hi = -10, last = -1, biggest_step = 0;
  for (int i = 0; i < 6000; ++i) {
    e.step(kFrame);
    lo = std::min(lo, light.intensity);
    hi = std::max(hi, light.intensity);
    if (last >= 0) biggest_step = std::max(biggest_step, std::abs(light.intensity - last));
    last = light.intensity;
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 2.5f);
  EXPECT_GT(hi - lo, 0.8f);       // it does flicker
  // The bound is per frame: a tenth of the 2.0 wide range.
  EXPECT_LT(biggest_step, 0.2f);  // and never jumps
}

}  // namespace
}  // namespace game
