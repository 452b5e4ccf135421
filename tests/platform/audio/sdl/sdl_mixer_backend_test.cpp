/*
 * Drives the SDL mixer backend on SDL's dummy driver, alone and beneath the audio service. Samples
 * come from a shared sound bank: a voice whose samples are ready starts at once, otherwise it
 * waits and is started by a later set_master_gain call. Further tests cover preparing samples on a
 * worker, opening and closing the device in the background, and falling back to the null backend
 * when no device opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "platform/audio/audio.hpp"
#include "platform/audio/sdl/mixer_library.hpp"
#include "platform/audio/sdl/sdl_mixer_backend.hpp"
#include "platform/audio/sound_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

using namespace engine;
using engine::sdl::SdlMixerBackend;

namespace {

// Tone is a half-second one-shot and Hum a two-second loop. Adding a recipe makes no samples yet,
// which is why a voice can be caught waiting.
std::shared_ptr<SoundBank> bank() {
  auto b = std::make_shared<SoundBank>();
  b->add(parse_sound_recipe(
      Json::parse(R"({"name": "Tone", "length": 0.5, "layers": [{"wave": "sine"}]})"), "tone"));
  b->add(parse_sound_recipe(
      Json::parse(R"({"name": "Hum", "length": 2, "loop": true, "layers": [{"wave": "saw"}]})"),
      "hum"));
  return b;
}

Voice voice(std::string clip, bool loop = false) {
  Voice v;
  v.clip = std::move(clip);
  v.loop = loop;
  return v;
}

// The dummy driver plays into nothing at the pace of a real device.
struct SdlMixerBackendTest : ::testing::Test {
  std::shared_ptr<SoundBank> sounds = bank();
  std::unique_ptr<SdlMixerBackend> device;
  void SetUp() override {
    // The driver has to be chosen before the backend is built, as SDL reads the variable when its
    // audio starts up. Setting it here also undoes the bad driver name that one of the tests
    // leaves in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::instance().set_echo(false);
    device = std::make_unique<SdlMixerBackend>(sounds);
    ASSERT_TRUE(device->ok()) << device->error();
  }
};

TEST_F(SdlMixerBackendTest, PlaysPausesAndStopsClipsOnTheDummyDevice) {
  SdlMixerBackend& b = *device;
  // Makes the samples up front, so that the voice below starts at once instead of waiting.
  sounds->pcm("Tone");
  b.start(1, voice("Tone"));
  EXPECT_TRUE(b.playing(1));
  b.set_paused(1, true);
  // A paused voice still holds its place on the device and counts as playing; stop is what ends
  // it.
  EXPECT_TRUE(b.playing(1));
  b.set_paused(1, false);
  b.stop(1);
  EXPECT_FALSE(b.playing(1));

  // A spatial voice at half pitch starts far off and is then moved close by, so the start and the
  // update both have to place it relative to the listener.
  Voice far = voice("Tone");
  far.spatial = true;
  far.position = {300, 0, 10};
  far.pitch = 0.5f;
  b.start(2, far);
  b.set_listener({0, 0, 0}, Quat(1, 0, 0, 0));
  far.position = {0, 0, 1};
  b.update(2, far);
  EXPECT_TRUE(b.playing(2));

  // A clip the bank does not know is dropped: it neither plays nor waits for samples that would
  // never come.
  b.start(3, voice("Nothing"));
  EXPECT_FALSE(b.playing(3));
  EXPECT_FALSE(b.waiting(3));
}

TEST_F(SdlMixerBackendTest, AVoiceWaitsForItsSamplesThenStartsOnTheNextFrame) {
  SdlMixerBackend& b = *device;
  b.start(7, voice("Hum", true));
  EXPECT_TRUE(b.waiting(7));
  EXPECT_FALSE(b.playing(7));
  // Making the samples does not start the voice by itself. The next call to set_master_gain finds
  // them ready and moves the voice from waiting to playing.
  sounds->pcm("Hum");
  b.set_master_gain(0.5f);  // the audio service's every-frame call
  EXPECT_FALSE(b.waiting(7));
  EXPECT_TRUE(b.playing(7));
  b.stop(7);
  EXPECT_FALSE(b.playing(7));
}

TEST_F(SdlMixerBackendTest, TheWorkerMakesEveryClipReadyBeforeItIsAskedFor) {
  // The list does not limit the work: Tone is not named here, yet it must be ready too once
  // finish_preparing returns.
  device->prepare_in_background({"Hum"});
  device->finish_preparing();
  // Only the device's samples are kept; another pitch is made from them.
  EXPECT_EQ(sounds->ready_pcm("Tone"), nullptr);
  device->start(1, voice("Tone"));
  EXPECT_FALSE(device->waiting(1));
  EXPECT_TRUE(device->playing(1));
  Voice slow = voice("Hum", true);
  slow.pitch = 0.5f;
  device->start(2, slow);
  EXPECT_FALSE(device->waiting(2));
  EXPECT_TRUE(device->playing(2));
}

TEST_F(SdlMixerBackendTest, TheSoundPlayerDrivesTheDeviceThroughTheAudioService) {
  // The fixture's device is closed first, so the one opened through the service is the sole one in
  // use.
  device.reset();
  Engine e;
  sounds->register_clips(audio().clips());
  audio().set_backend(sdl::open_device_audio(sounds, {"Hum"}));
  auto* installed = dynamic_cast<SdlMixerBackend*>(&audio().backend());
  ASSERT_NE(installed, nullptr);
  installed->finish_preparing();
  sound_player().play_music("Hum");
  const VoiceId shot = audio().play_at_point("Tone", {5, 0, 0});
  e.step(0.1);
  EXPECT_TRUE(installed->playing(shot));
  // Together with the step above this makes 0.7 s of game time, past the 0.5 s of Tone.
  for (int i = 0; i < 6; ++i) e.step(0.1);
  EXPECT_FALSE(installed->playing(shot));  // the model ended it after its half second
  EXPECT_EQ(sound_player().current_music(), "Hum");
  sound_player().stop_music();
  e.step(0.1);
}

TEST_F(SdlMixerBackendTest, ABackgroundCloseHasTheDeviceClosedOnceItIsGone) {
  device->start(1, voice("Tone"));
  {
    // The close is complete when this object goes out of scope, which is why the checks come after
    // the inner block. A null backend is accepted and does nothing. QuerySpec returns how many
    // times the device is open, so 0 means closed.
    sdl::BackgroundClose closing(std::move(device));
    sdl::BackgroundClose nothing(nullptr);
  }
  EXPECT_EQ(sdl::mixer().QuerySpec(nullptr, nullptr, nullptr), 0) << "the device is still open";
  Engine e;
  audio().set_backend(sdl::open_device_audio(sounds));
  { sdl::BackgroundClose closing(audio().take_backend()); }
  EXPECT_NE(audio().recorder(), nullptr) << "the null backend takes its place";
  EXPECT_EQ(sdl::mixer().QuerySpec(nullptr, nullptr, nullptr), 0);
}

TEST_F(SdlMixerBackendTest, NoDeviceFallsBackToTheNullBackendWithOneWarning) {
  device.reset();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::instance().clear();
  auto backend = sdl::open_device_audio(bank());
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_TRUE(Log::instance().contains("No sound"));

  Log::instance().clear();
  auto opening = sdl::open_device_audio_in_background(bank());
  // This call may arrive before the failed open is known. It is kept and handed to the null
  // backend, whose record then holds one sound.
  opening->start(1, voice("Tone"));
  auto* fallen = dynamic_cast<NullAudioBackend*>(&opening->wait_until_open());
  ASSERT_NE(fallen, nullptr);
  EXPECT_EQ(fallen->played().size(), 1u) << "what was asked meanwhile is still recorded";
  EXPECT_TRUE(Log::instance().contains("No sound"));
}

TEST_F(SdlMixerBackendTest, ADeviceOpenedInTheBackgroundPlaysWhatWasStartedMeanwhile) {
  device.reset();
  auto opening = sdl::open_device_audio_in_background(sounds, {"Hum"});
  opening->start(4, voice("Hum", true));
  auto* up = dynamic_cast<SdlMixerBackend*>(&opening->wait_until_open());
  ASSERT_NE(up, nullptr);
  up->finish_preparing();
  opening->set_master_gain(1);  // the audio service's every-frame call
  EXPECT_TRUE(up->playing(4));
  opening->stop(4);
  EXPECT_FALSE(up->playing(4));
}

TEST_F(SdlMixerBackendTest, ADeviceOpenedInTheBackgroundWaitsForSdlToBeUp) {
  device.reset();
  // The future carries whether SDL came up. With true the device is opened; with false the
  // null-style fallback is taken without an SDL backend.
  for (const bool up : {true, false}) {
    std::promise<bool> sdl_up;
    auto opening = sdl::open_device_audio_in_background(sounds, {}, sdl_up.get_future().share());
    EXPECT_EQ(opening->opened(), nullptr) << "nothing is opened before SDL is up";
    sdl_up.set_value(up);
    AudioBackend& opened = opening->wait_until_open();
    EXPECT_EQ(dynamic_cast<SdlMixerBackend*>(&opened) != nullptr, up) << up;
  }
}

}  // namespace
