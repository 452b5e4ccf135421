#include <gtest/gtest.h>

#include "platform/audio/spatial.hpp"

using namespace engine;

namespace {

TEST(Spatial, NearSoundsAreFullFarOnesFadeOutAndSidesFollowTheListenersRight) {
  const Quat ahead(1, 0, 0, 0);
  const Quat turned = glm::angleAxis(glm::radians(180.f), Vec3(0, 1, 0));  // facing -Z
  struct Case {
    Vec3 source;
    Quat rotation;
    float gain, pan;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, ahead, 1, 0},         // on the listener
      {{0, 0, 5}, ahead, 1, 0},         // in front, near
      {{6, 0, 0}, ahead, 1, 0.8f},      // to the right
      {{6, 0, 0}, turned, 1, -0.8f},    // the same point once turned round
      {{0, 0, 100}, ahead, 0.065f, 0},  // far: quieter, not silent
      {{0, 0, 600}, ahead, 0, 0},       // beyond hearing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source.x << " " << c.source.z);
    const Placement p = place_sound({0, 0, 0}, c.rotation, c.source);
    EXPECT_NEAR(p.gain, c.gain, 0.005);
    EXPECT_NEAR(p.pan, c.pan, 0.001);
  }
  const auto [mid_left, mid_right] = pan_levels(0);
  EXPECT_FLOAT_EQ(mid_left, 1);
  EXPECT_FLOAT_EQ(mid_right, 1);
  const auto [left, right] = pan_levels(1);
  EXPECT_NEAR(left, 0, 1e-6);
  EXPECT_FLOAT_EQ(right, 1);
}

TEST(Spatial, DeviceSamplesAreResampledForRateAndPitchOnEveryChannel) {
  Pcm pcm;
  pcm.rate = 22050;
  pcm.samples = {0, 1000, 2000, 3000};
  EXPECT_EQ(resample_for_device(pcm, 1, 44100, 2),
            (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2500,
                                       2500, 3000, 3000}));
  EXPECT_EQ(resample_for_device(pcm, 2, 22050, 1), (std::vector<std::int16_t>{0, 2000}));
  EXPECT_TRUE(resample_for_device(Pcm{}, 1, 44100, 2).empty());
  // Device samples read back as a clip at the device's rate: what other pitches start from.
  const Pcm back = first_channel(resample_for_device(pcm, 1, 22050, 2), 2, 22050);
  EXPECT_EQ(back.rate, 22050);
  EXPECT_EQ(back.samples, pcm.samples);
  EXPECT_TRUE(first_channel({1, 2, 3}, 0, 22050).samples.empty());
}

}  // namespace
