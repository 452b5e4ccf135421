#pragma once
// How loud and from which side a sound at a point is heard: the gain falls with
// distance past a near zone, and the pan follows the listener's right hand.
#include <cstdint>
#include <vector>

#include "platform/audio/synth.hpp"
#include "platform/core/math.hpp"

namespace engine {

struct Placement {
  float gain = 1;  // 0..1
  float pan = 0;   // -1 left .. +1 right
};

Placement place_sound(const Vec3& listener, const Quat& listener_rotation, const Vec3& source);

// Left and right levels (0..1) of a pan at constant power, both 1 in the middle.
std::pair<float, float> pan_levels(float pan);

// The samples as the device wants them: interleaved channels at its rate, played
// faster (and higher) by pitch.
std::vector<std::int16_t> resample_for_device(const Pcm& pcm, double pitch, int device_rate,
                                              int device_channels);
// The first of each frame of interleaved samples, as a clip at that rate.
Pcm first_channel(const std::vector<std::int16_t>& interleaved, int channels, int rate);

}  // namespace engine
