#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio.hpp"
#include "platform/audio/sdl/sdl_mixer_backend.hpp"
#include "platform/audio/sound_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;
using engine::sdl::SdlMixerBackend;

namespace {

std::shared_ptr<SoundBank> bank() {
  auto b = std::make_shared<SoundBank>();
  b->add(parse_sound_recipe(
      Json::parse(R"({"name": "Tone", "length": 0.5, "layers": [{"wave": "sine"}]})"), "tone"));
  b->add(parse_sound_recipe(
      Json::parse(R"({"name": "Hum", "length": 2, "loop": true, "layers": [{"wave": "saw"}]})"),
      "hum"));
  return b;
}

struct SdlMixerBackendTest : ::testing::Test {
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::instance().set_echo(false);
  }
};

TEST_F(SdlMixerBackendTest, PlaysPausesAndStopsClipsOnTheDummyDevice) {
  auto sounds = bank();
  SdlMixerBackend b(sounds);
  ASSERT_TRUE(b.ok()) << b.error();
  sounds->pcm("Tone");
  Voice tone;
  tone.clip = "Tone";
  b.start(1, tone);
  EXPECT_TRUE(b.playing(1));
  b.set_paused(1, true);
  EXPECT_TRUE(b.playing(1));
  b.set_paused(1, false);
  b.stop(1);
  EXPECT_FALSE(b.playing(1));

  Voice far = tone;
  far.spatial = true;
  far.position = {300, 0, 10};
  far.pitch = 0.5f;
  b.start(2, far);
  b.set_listener({0, 0, 0}, Quat(1, 0, 0, 0));
  far.position = {0, 0, 1};
  b.update(2, far);
  EXPECT_TRUE(b.playing(2));

  Voice unknown;
  unknown.clip = "Nothing";
  b.start(3, unknown);
  EXPECT_FALSE(b.playing(3));
  EXPECT_FALSE(b.waiting(3));
}

TEST_F(SdlMixerBackendTest, AVoiceWaitsForItsSamplesThenStartsOnTheNextFrame) {
  auto sounds = bank();
  SdlMixerBackend b(sounds);
  ASSERT_TRUE(b.ok()) << b.error();
  Voice hum;
  hum.clip = "Hum";
  hum.loop = true;
  b.start(7, hum);
  EXPECT_TRUE(b.waiting(7));
  EXPECT_FALSE(b.playing(7));
  sounds->pcm("Hum");
  b.set_master_gain(0.5f);  // the audio service's every-frame call
  EXPECT_FALSE(b.waiting(7));
  EXPECT_TRUE(b.playing(7));
  b.stop(7);
  EXPECT_FALSE(b.playing(7));
}

TEST_F(SdlMixerBackendTest, TheWorkerMakesEveryClipReadyBeforeItIsAskedFor) {
  auto sounds = bank();
  SdlMixerBackend b(sounds);
  ASSERT_TRUE(b.ok()) << b.error();
  b.prepare_in_background({"Hum"});
  b.finish_preparing();
  EXPECT_NE(sounds->ready_pcm("Tone"), nullptr);
  Voice tone;
  tone.clip = "Tone";
  b.start(1, tone);
  EXPECT_FALSE(b.waiting(1));
  EXPECT_TRUE(b.playing(1));
}

TEST_F(SdlMixerBackendTest, TheSoundPlayerDrivesTheDeviceThroughTheAudioService) {
  Engine e;
  auto sounds = bank();
  sounds->register_clips(audio().clips());
  audio().set_backend(sdl::open_device_audio(sounds, {"Hum"}));
  auto* device = dynamic_cast<SdlMixerBackend*>(&audio().backend());
  ASSERT_NE(device, nullptr);
  sounds->pcm("Hum");
  sounds->pcm("Tone");
  sound_player().play_music("Hum");
  const VoiceId shot = audio().play_at_point("Tone", {5, 0, 0});
  e.step(0.1);
  EXPECT_TRUE(device->playing(shot));
  for (int i = 0; i < 6; ++i) e.step(0.1);
  EXPECT_FALSE(device->playing(shot));  // the model ended it after its half second
  EXPECT_EQ(sound_player().current_music(), "Hum");
  sound_player().stop_music();
  e.step(0.1);
}

TEST_F(SdlMixerBackendTest, NoDeviceFallsBackToTheNullBackendWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::instance().clear();
  auto backend = sdl::open_device_audio(bank());
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_TRUE(Log::instance().contains("No sound"));
}

}  // namespace
