/*
 * Checks clip playback by stepping an engine in fixed frames and reading back what the player
 * reports. The ClipPlayer fixture puts a player and a listener on one object and loads a clip for
 * each wrap mode used, plus one that carries an event. The tests start, fade or stop clips by
 * name, let run advance the time, then look at weights, normalized times or the hits the listener
 * recorded. The last two tests build further objects, one of them to compare a clip player with an
 * animator.
 */
#include "platform/anim/animation.hpp"

#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;

namespace {

// A power of two, so sums of frames carry no rounding: four frames are exactly 0.5 s. The exact
// time comparisons and the frame counts at which events fire depend on that.
constexpr double kFrame = 0.125;

// An animal's strike: the attack clip calls Damage at 0.5 s.
class Striker : public Component {
  ENGINE_COMPONENT(Striker)
 public:
  std::vector<double> hits;
  static void describe(ClassBuilder& b) { b.on("Damage", &Striker::Damage); }
  void Damage(double amount) { hits.push_back(amount); }
};
ENGINE_REGISTER_COMPONENT(Striker);

struct ClipPlayer : ::testing::Test {
  // The engine must stay the first member: the references below are initialised in this order, the
  // object from the scene and the components from the object.
  Engine e;
  SceneObject& o = e.scene().create_object("Rifle");
  Animation& anim = o.add_component<Animation>();
  Striker& striker = o.add_component<Striker>();
  void SetUp() override {
    Log::instance().set_echo(false);
    anim.add_clip({"Idle", 1, WrapMode::Loop, {}});
    anim.add_clip({"Bolt", 1, WrapMode::Once, {}});
    anim.add_clip({"Aim", 1, WrapMode::ClampForever, {}});
    // The event's argument is text; the listener receives it as the number 40.
    anim.add_clip({"Attack", 1, WrapMode::Loop, {{0.5, "Damage", "40"}}});
    anim.set_clip("Idle");
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.step(kFrame);
  }
};

TEST_F(ClipPlayer, PlayStopsTheOthersAndGoesOnWhenAlreadyPlaying) {
  anim.play("Idle");
  run(2);
  anim.play("Bolt");
  EXPECT_FALSE(anim.is_playing("Idle"));
  run(2);
  anim.play("Bolt");  // not rewound
  // Two frames of 0.125 s are a quarter of the 1 s clip. A rewind would read 0 here.
  EXPECT_DOUBLE_EQ(anim.state("Bolt")->normalized_time(), 0.25);
  anim.cross_fade("Bolt", 0.5);  // nor by a cross-fade
  EXPECT_DOUBLE_EQ(anim.state("Bolt")->normalized_time(), 0.25);
  EXPECT_FALSE(anim.play("Missing"));
  EXPECT_TRUE(anim.is_playing("Bolt"));
}

TEST_F(ClipPlayer, WrapModesDecideWhatHappensAtTheEnd) {
  struct Case {
    const char* clip;
    bool playing_after;
    double normalized_after;
  };
  // Once holds its last pose at 1, so a check for "above 0.8" cannot miss it.
  for (auto c : {Case{"Bolt", false, 1}, Case{"Idle", true, 0.25}, Case{"Aim", true, 1.25}}) {
    SCOPED_TRACE(c.clip);
    anim.stop();
    anim.play(c.clip);
    // Seven frames reach 0.875, short of the end in every mode. Three more make 1.25 s: Once stops
    // at 1, Loop wraps to 0.25, and ClampForever counts on to 1.25 and still reports itself as
    // playing.
    run(7);
    EXPECT_DOUBLE_EQ(anim.state(c.clip)->normalized_time(), 0.875);
    run(3);
    EXPECT_EQ(anim.is_playing(c.clip), c.playing_after);
    EXPECT_EQ(anim.is_playing(), c.playing_after);
    EXPECT_DOUBLE_EQ(anim.state(c.clip)->normalized_time(), c.normalized_after);
  }
}

TEST_F(ClipPlayer, AnEndedClipHoldsUntilPlayedAgainThenStartsOver) {
  anim.play("Bolt");
  run(10);
  EXPECT_DOUBLE_EQ(anim.state("Bolt")->normalized_time(), 1);
  anim.play("Bolt");
  EXPECT_TRUE(anim.is_playing("Bolt"));
  EXPECT_DOUBLE_EQ(anim.state("Bolt")->normalized_time(), 0);
  run(10);
  anim.cross_fade("Idle", 0.5);  // the held pose gives way
  // No frame has run since the call, so an ended clip loses its weight at once instead of fading
  // over the 0.5 s.
  EXPECT_FLOAT_EQ(anim.state("Bolt")->weight, 0);
  EXPECT_FALSE(anim.is_playing("Bolt"));
}

TEST_F(ClipPlayer, UnknownClipsChangeNothingAndWarnOnceEach) {
  Log::instance().clear();
  anim.play("Idle");
  run(2);
  EXPECT_TRUE(anim.has_clip("Idle"));
  EXPECT_FALSE(anim.has_clip("Jump"));
  // Nine calls ask for two unknown names, by play and by cross_fade. The count below is 2, one
  // warning for each name whichever method asked.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(anim.play("Jump"));
    anim.cross_fade("Jump", 0.5);
    anim.cross_fade("Run");
  }
  EXPECT_TRUE(anim.is_playing("Idle"));
  EXPECT_FLOAT_EQ(anim.state("Idle")->weight, 1);
  EXPECT_EQ(anim.last_played(), "Idle");
  int warnings = 0;
  for (const auto& l : Log::instance().lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(Log::instance().contains("no clip 'Jump'"));
  EXPECT_TRUE(Log::instance().contains("no clip 'Run'"));
}

TEST_F(ClipPlayer, CrossFadeBlendsInWhileTheOthersFadeOutAndStop) {
  anim.play("Idle");
  anim.cross_fade("Bolt", 0.5);
  // Two frames are 0.25 s, half of the fade, where the two weights meet at 0.5.
  run(2);
  EXPECT_FLOAT_EQ(anim.state("Bolt")->weight, 0.5f);
  EXPECT_FLOAT_EQ(anim.state("Idle")->weight, 0.5f);
  EXPECT_TRUE(anim.is_playing("Idle"));
  run(2);
  EXPECT_FLOAT_EQ(anim.state("Bolt")->weight, 1);
  EXPECT_FALSE(anim.is_playing("Idle"));
  EXPECT_EQ(anim.last_played(), "Bolt");
  EXPECT_EQ(anim.current_clip(), "Idle");  // the default clip is set by its owner
  EXPECT_DOUBLE_EQ(anim.state("Bolt")->normalized_time(), 0.5);
}

TEST_F(ClipPlayer, ClipEventFiresOncePerPassAtItsTime) {
  anim.play("Attack");
  run(3);
  EXPECT_TRUE(striker.hits.empty());
  run(1);  // 0.5 s reached
  EXPECT_EQ(striker.hits, (std::vector<double>{40}));
  run(7);  // to 1.375 s: the next pass is not at 0.5 yet
  EXPECT_EQ(striker.hits.size(), 1u);
  run(1);
  EXPECT_EQ(striker.hits.size(), 2u);
  anim.stop();
  // Eight frames would cover a whole pass, so an event still alive after stop would show up as a
  // third hit.
  run(8);
  EXPECT_EQ(striker.hits.size(), 2u);
}

// The strike entry points take one float; both kinds of clip carry it.
class Claws : public Component {
  ENGINE_COMPONENT(Claws)
 public:
  std::vector<float> strikes;
  static void describe(ClassBuilder& b) { b.on_clip_event("Strike", &Claws::Strike); }
  void Strike(float damage) { strikes.push_back(damage); }
};
ENGINE_REGISTER_COMPONENT(Claws);

TEST(ClipEvents, CarryOneFloatFromClipPlayersAndAnimatorStates) {
  Engine e;
  Log::instance().set_echo(false);
  const std::vector<ClipEvent> events = {{0.25, "Strike", "12.5"}, {0.5, "Strike", ""}};
  auto& player = e.scene().create_object("Boar");
  player.add_component<Animation>().add_clip({"Attack", 1, WrapMode::Loop, events});
  // Added after the clip, so a clip may name an event before its object has a handler for it.
  auto& boar = player.add_component<Claws>();
  player.get_component<Animation>()->play("Attack");
  auto& driven = e.scene().create_object("Bear");
  AnimatorGraph g;
  g.states.push_back({"Attack", 1, true, 1, events});
  driven.add_component<Animator>().set_graph(g);
  auto& bear = driven.add_component<Claws>();
  for (int i = 0; i < 12; ++i) e.step(kFrame);  // 1.5 s: two passes
  for (const Claws* c : {&boar, &bear}) {
    SCOPED_TRACE(c->object().name());
    EXPECT_EQ(c->strikes, (std::vector<float>{12.5f, 0, 12.5f, 0}));  // no argument: 0
  }
}

TEST_F(ClipPlayer, AnimatesWhileTheDefaultClipPlaysAutomatically) {
  auto& other = e.scene().create_object("Gun");
  auto& a = other.add_component<Animation>();
  a.add_clip({"Ready", 1, WrapMode::Once, {}});
  // Must be named before the object is switched off and on, because play is never called here.
  a.clip = "Ready";
  other.set_active(false);
  other.set_active(true);  // enabling plays the default clip
  run(4);
  EXPECT_DOUBLE_EQ(a.state("Ready")->normalized_time(), 0.5);
}

}  // namespace
