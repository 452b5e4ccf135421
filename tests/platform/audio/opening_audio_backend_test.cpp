// A backend still coming up keeps what the game asks of it and hands it over
// as it stands once it is up; from then on every call goes straight through.
#include "platform/audio/opening_audio_backend.hpp"

#include <gtest/gtest.h>

#include <future>

namespace engine {
namespace {

Voice voice(std::string clip, bool loop = false) {
  Voice v;
  v.clip = std::move(clip);
  v.loop = loop;
  return v;
}

// The device comes up when the test says so, not after some time.
struct Opening : ::testing::Test {
  std::promise<void> device_up;
  NullAudioBackend* device = nullptr;
  OpeningAudioBackend backend{
      [up = device_up.get_future().share(), this]() -> std::unique_ptr<AudioBackend> {
        up.wait();
        auto b = std::make_unique<NullAudioBackend>();
        device = b.get();
        return b;
      },
      [](std::unique_ptr<AudioBackend> b) { return b; }};
  ~Opening() override {
    try {
      device_up.set_value();
    } catch (const std::future_error&) {  // already up
    }
  }
};

TEST_F(Opening, WhatWasAskedBeforeTheDeviceIsUpIsHandedOverAsItStands) {
  backend.start(1, voice("Intro", true));
  backend.start(2, voice("ButtonPress"));
  backend.stop(2);
  Voice louder = voice("Intro", true);
  louder.volume = 0.5f;
  backend.update(1, louder);
  backend.set_listener({1, 2, 3}, Quat(1, 0, 0, 0));
  backend.set_master_gain(0.25f);
  EXPECT_EQ(backend.opened(), nullptr);

  device_up.set_value();
  AudioBackend& up = backend.wait_until_open();
  ASSERT_EQ(&up, device);
  ASSERT_EQ(device->played().size(), 1u) << "the stopped click is not played late";
  EXPECT_EQ(device->played()[0].clip, "Intro");
  EXPECT_FLOAT_EQ(device->played()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(device->master_gain(), 0.25f);
  EXPECT_EQ(device->listener_position(), Vec3(1, 2, 3));

  backend.start(3, voice("Beep"));
  EXPECT_EQ(device->played().size(), 2u);
  EXPECT_EQ(backend.opened(), device);
}

TEST(OpeningAudio, AnOpenThatThrowsLeavesTheGameSilentButRunning) {
  OpeningAudioBackend backend(
      []() -> std::unique_ptr<AudioBackend> { throw std::runtime_error("no device"); },
      [](std::unique_ptr<AudioBackend> b) { return b; });
  backend.start(1, voice("Intro"));
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(&backend.wait_until_open()), nullptr);
  backend.stop(1);
}

}  // namespace
}  // namespace engine
