/*
 * Checks who receives "Damage" when two components on one object take that name, one registered
 * for clip events and the other for ordinary messages. The fixture plays an attack clip on that
 * object, and its child serves as a second source of messages and clip events. Each test sends
 * from one kind of source and compares what the two components recorded.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 0.125;

// The animal's strike: only its own attack clip may call it.
class Strike : public Component {
  ENGINE_COMPONENT(Strike)
 public:
  std::vector<float> hits;
  void Damage(float damage) { hits.push_back(damage); }
  static void describe(ClassBuilder& b) { b.on_clip_event("Damage", &Strike::Damage); }
};

// The animal's hit points: what a shot's "Damage" is for.
class HitPoints : public Component {
  ENGINE_COMPONENT(HitPoints)
 public:
  std::vector<float> taken;
  int steps = 0;
  void Damage(float damage) { taken.push_back(damage); }
  void Footstep() { ++steps; }
  static void describe(ClassBuilder& b) {
    b.on("Damage", &HitPoints::Damage).on("Footstep", &HitPoints::Footstep);
  }
};

struct StrikeEntry : ::testing::Test {
  Engine e;
  SceneObject& bear = e.scene().create_object("Bear");
  // A child of the bear, so a message sent upwards from it climbs to the bear's components.
  SceneObject& head = e.scene().create_object("Head", &bear);
  Strike& strike = bear.add_component<Strike>();
  HitPoints& hp = bear.add_component<HitPoints>();
  Animation& anim = bear.add_component<Animation>();
  StrikeEntry() {
    Log::instance().set_echo(false);
    anim.add_clip({"Attack", 1, WrapMode::Once, {{0.25, "Footstep", ""}, {0.5, "Damage", "25"}}});
  }
  void play_attack() {
    anim.play("Attack");
    // Eight frames are the clip's full 1 s, so both its events, at 0.25 s and 0.5 s, have passed.
    for (int i = 0; i < 8; ++i) e.step(kFrame);
  }
};

TEST_F(StrikeEntry, TheAttackClipReachesTheStrikeAndNotTheHitPoints) {
  play_attack();
  EXPECT_EQ(strike.hits, (std::vector<float>{25}));
  EXPECT_TRUE(hp.taken.empty());
  EXPECT_EQ(hp.steps, 1);  // events with no entry point still reach named messages
}

TEST_F(StrikeEntry, ShotsAndCallsReachTheHitPointsAndNeverTheStrike) {
  head.send_message_upwards("Damage", 60.0);  // the firer: the hit object and its parents
  bear.send_message("Damage", 10.0);
  bear.broadcast_message("Damage", 5.0);
  // The result is false because a clip entry point is not callable by name, even on its own
  // component.
  EXPECT_FALSE(strike.call("Damage", 1.0));  // nor a button or a scheduled call
  EXPECT_TRUE(strike.hits.empty());
  EXPECT_EQ(hp.taken, (std::vector<float>{60, 10, 5}));
}

TEST_F(StrikeEntry, ADisabledStrikeKeepsItsClipEventOffTheHitPoints) {
  // Disabled, the entry point still claims the event: it does not run, and the event does not fall
  // through to the ordinary handler.
  strike.set_enabled(false);
  play_attack();
  EXPECT_TRUE(strike.hits.empty());
  EXPECT_TRUE(hp.taken.empty());
}

TEST_F(StrikeEntry, AnotherObjectsClipEventsDoNotReachTheStrike) {
  auto& headAnim = head.add_component<Animation>();
  // The head has no handler of its own, and the event does not climb to its parent as an upward
  // message would.
  headAnim.add_clip({"Twitch", 1, WrapMode::Once, {{0.5, "Damage", "25"}}});
  headAnim.play("Twitch");
  for (int i = 0; i < 8; ++i) e.step(kFrame);
  EXPECT_TRUE(strike.hits.empty());
  EXPECT_TRUE(hp.taken.empty());
}

}  // namespace
