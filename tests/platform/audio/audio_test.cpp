/*
 * Runs the audio service, its sources, listeners and mixer against a backend that makes no sound
 * but records what it is asked to play. A test starts something, steps the engine by hand and then
 * reads the recorder: the sounds started, the listener position, the master gain. Whether a sound
 * still plays follows from its registered length and the stepped time, so results do not depend on
 * the real clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/sound_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 0.125;

// The clips are known by name and length in seconds alone; there are no samples behind them. "Day
// Ambience" has no entry here, which the music test relies on.
struct AudioTest : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::instance().set_echo(false);
    audio().clips().add("shot", 1.0);
    audio().clips().add("ButtonPress", 0.25);
    audio().clips().add("Intro", 30);
  }
  NullAudioBackend& played() { return *audio().recorder(); }
  // add_component runs before playOnAwake and the clip are set, so even with true the source stays
  // silent until its object is switched off and on again.
  AudioSource& source(bool play_on_awake = false) {
    auto& s = e.scene().create_object("Gun").add_component<AudioSource>();
    s.playOnAwake = play_on_awake;
    s.clip = {"shot"};
    return s;
  }
  // Runs frames of 1/8 s (exact in binary) and says whether s played after each.
  std::vector<bool> playing_over(AudioSource& s, int frames) {
    std::vector<bool> out;
    for (int i = 0; i < frames; ++i) {
      e.step(kFrame);
      out.push_back(s.is_playing());
    }
    return out;
  }
};

// The step comes first so that the start time differs from zero. Music that is already on is not
// started again, so four calls leave three records. A clip with no registered length is still
// recorded and still becomes the current music, with a log message besides. take_played hands over
// the records and empties the list, so the second call finds none.
TEST_F(AudioTest, SoundPlayerRecordsEffectsAndKeepsOneMusic) {
  e.step(0.1);
  sound_player().play_sound("ButtonPress");
  sound_player().play_music("Intro");
  sound_player().play_music("Intro");  // goes on, not again
  sound_player().play_music("Day Ambience");
  auto rec = played().take_played();
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].clip, "ButtonPress");
  EXPECT_EQ(rec[0].kind, SoundKind::Effect);
  EXPECT_DOUBLE_EQ(rec[0].time, 0.1);  // the game time it started
  EXPECT_EQ(rec[2].clip, "Day Ambience");
  EXPECT_EQ(rec[2].kind, SoundKind::Music);
  EXPECT_EQ(sound_player().current_music(), "Day Ambience");
  EXPECT_TRUE(played().take_played().empty());
  EXPECT_TRUE(Log::instance().contains("'Day Ambience' does not exist"));
}

// The shot lasts 1.0 s, or 8 frames of 0.125 s, and counts as finished on the frame that reaches
// its end: seven trues, then false. At half pitch it lasts 1.0 / 0.5 = 2 s, or 16 frames, so index
// 14 is the last true. On scaled time a factor of 0.2 would stretch that to 80 frames.
TEST_F(AudioTest, SourcePlaysForItsClipLengthOverPitchOnUnscaledTime) {
  auto& s = source();
  s.play();
  EXPECT_EQ(playing_over(s, 9),
            (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
  s.pitch = 0.5f;
  e.time().time_scale = 0.2;  // slow motion does not stretch sounds by itself
  s.play();
  auto run = playing_over(s, 16);
  EXPECT_TRUE(run[14]);
  EXPECT_FALSE(run[15]);
}

TEST_F(AudioTest, LoopingPausedAndStoppedSources) {
  auto& s = source();
  s.loop = true;
  s.play();
  // 25 frames are 3.125 s, over three times the clip's length, so without the loop it would have
  // ended.
  EXPECT_TRUE(playing_over(s, 25).back());
  s.pause();
  EXPECT_FALSE(s.is_playing());
  s.unpause();
  EXPECT_TRUE(s.is_playing());
  s.stop();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, OneShotOnAnIdleSourceKeepsItBusyUntilItEnds) {
  auto& s = source();
  int started = 0;
  // A clip of 0.25 s fills two frames, so starts fall on i = 0, 2, 4 and so on up to 14, which
  // makes 8. This needs is_playing to count one-shots as well as the source's own clip.
  for (int i = 0; i < 15; ++i) {
    if (!s.is_playing()) {
      s.play_one_shot({"ButtonPress"}, 0.5f);  // two frames long
      ++started;
    }
    e.step(kFrame);
  }
  EXPECT_EQ(started, 8);  // one start every second frame
  EXPECT_FLOAT_EQ(played().played().front().volume, 0.5f);
  EXPECT_EQ(played().played().front().kind, SoundKind::OneShot);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndSwitchingOffStops) {
  auto& s = source(true);  // the clip is set after creation: nothing yet
  EXPECT_FALSE(s.is_playing());
  // Switching the object back on triggers the play, by now with the clip in place.
  s.object().set_active(false);
  s.object().set_active(true);
  EXPECT_TRUE(s.is_playing());
  s.object().set_active(false);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioTest, ClipAtPointIsHeardThereAndEnds) {
  const VoiceId id = audio().play_at_point("shot", {1, 2, 3}, 0.9f);
  const auto& rec = played().played().back();
  EXPECT_EQ(rec.kind, SoundKind::AtPoint);
  EXPECT_EQ(rec.position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(rec.volume, 0.9f);
  // Eight frames are exactly the shot's 1.0 s, so the voice has ended by the last one.
  for (int i = 0; i < 8; ++i) e.step(kFrame);
  EXPECT_FALSE(audio().free_playing(id));
}

TEST_F(AudioTest, TheFirstEnabledListenerOnAnActiveObjectHearsTheScene) {
  auto listener_at = [&](const char* name, Vec3 at) -> AudioListener& {
    auto& o = e.scene().create_object(name);
    o.transform().set_position(at);
    return o.add_component<AudioListener>();
  };
  AudioListener& off = listener_at("Off", {1, 0, 0});
  AudioListener& hidden = listener_at("Hidden", {2, 0, 0});
  listener_at("Player", {3, 0, 0});
  // A listener drops out in either of two ways: its component is switched off or its object is.
  // The choice is made afresh as frames are stepped, so enabling the first one again takes the
  // hearing back from the player.
  off.set_enabled(false);
  hidden.object().set_active(false);
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(3, 0, 0));
  off.set_enabled(true);
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(1, 0, 0));
}

TEST_F(AudioTest, AListenerAddedAtRunTimeIsHeardOnceNoEarlierOneIs) {
  auto& first = e.scene().create_object("FirstPerson");
  first.transform().set_position({1, 0, 0});
  first.add_component<AudioListener>();
  auto& third = e.scene().create_object("ThirdPerson");
  third.transform().set_position({5, 0, 0});
  e.step(kFrame);
  third.add_component<AudioListener>();  // the earlier object's still wins
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(1, 0, 0));
  first.set_active(false);  // the first-person rig switched off
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(5, 0, 0));
}

// Gain is 10^(dB/20): -20 gives 0.1 and -0.3 about 0.966. Settings are clamped to -80..0, and the
// floor means real silence: the formula alone would give 0.0001 there, which the 1e-5 tolerance
// would reject.
TEST_F(AudioTest, MixerVolumeIsDecibelsClampedToSilenceAndFull) {
  AudioMixer& m = audio().mixer();
  struct Case {
    float set, reads, gain;
  };
  const Case cases[] = {{-0.3f, -0.3f, 0.96605f},
                        {-20, -20, 0.1f},
                        {0, 0, 1},
                        {0.3f, 0, 1},
                        {-80, -80, 0},
                        {-100, -80, 0}};
  for (auto [set, reads, gain] : cases) {
    EXPECT_TRUE(m.set_float("volume", set));
    float v = 1;
    EXPECT_TRUE(m.get_float("volume", v));
    EXPECT_EQ(v, reads) << set;  // a value in range reaches the mixer unchanged
    e.step(0.1);
    EXPECT_NEAR(played().master_gain(), gain, 1e-5) << set;
  }
  // NaN is refused and leaves the stored value alone, so it still reads -80 from the last case.
  // Parameter names are case-sensitive.
  EXPECT_FALSE(m.set_float("volume", std::nanf("")));
  float v = 1;
  m.get_float("volume", v);
  EXPECT_EQ(v, -80);
  EXPECT_FALSE(m.set_float("Volume", 0));
  EXPECT_TRUE(AudioMixerRef{"Master"});
  EXPECT_FALSE(AudioMixerRef{"Music"});
}

}  // namespace

namespace {

// Listeners register themselves: one switched on late still loses to an older
// one, and a removed one is forgotten.
TEST_F(AudioTest, TheOldestOfSeveralListenersHearsAndARemovedOneIsForgotten) {
  auto listener_at = [&](const char* name, Vec3 at) -> SceneObject& {
    auto& o = e.scene().create_object(name);
    o.transform().set_position(at);
    o.add_component<AudioListener>();
    return o;
  };
  SceneObject& menu = listener_at("Menu", {1, 0, 0});
  menu.set_active(false);
  listener_at("Player", {2, 0, 0});
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(2, 0, 0));
  menu.set_active(true);  // created first, so it hears once it is on
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(1, 0, 0));
  e.scene().remove(menu);
  e.step(kFrame);
  e.step(kFrame);
  EXPECT_EQ(played().listener_position(), Vec3(2, 0, 0));
}

}  // namespace
