/*
 * Works out how a sound in space reaches the listener, and converts samples to and from a device's
 * interleaved layout. place_sound() gives a gain and a pan, pan_levels() turns a pan into two
 * channel levels, and the other two functions work on samples alone.
 */
#include "platform/audio/spatial.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kNear = 8;       // metres heard at full level
constexpr float kFar = 500;      // metres past which nothing is heard
constexpr float kMaxPan = 0.8f;  // a sound to one side still reaches the other ear
}  // namespace

Placement place_sound(const Vec3& listener, const Quat& listener_rotation, const Vec3& source) {
  const Vec3 to = source - listener;
  const float d = glm::length(to);
  Placement p;
  if (d >= kFar) return {0, 0};
  // Inverse distance times a straight fade, so that the gain meets 1 at kNear and reaches 0 at
  // kFar without a jump. At 254 m it is 8/254 * 0.5, about 0.016.
  p.gain = d <= kNear ? 1 : kNear / d * (1 - (d - kNear) / (kFar - kNear));
  // A source at the listener's own position has no direction to divide out, so it stays in the
  // middle.
  if (d > 0.01f) p.pan = kMaxPan * glm::dot(to / d, listener_rotation * Vec3(1, 0, 0));
  return p;
}

std::pair<float, float> pan_levels(float pan) {
  // Maps -1..1 to a quarter circle. Pan 0 gives 1 on both sides; pan 0.8 gives about 0.22 left,
  // and 1.40 right, which is capped to 1.
  const float angle = (std::clamp(pan, -1.f, 1.f) + 1) * std::numbers::pi_v<float> / 4;
  return {std::min(1.f, std::numbers::sqrt2_v<float> * std::cos(angle)),
          std::min(1.f, std::numbers::sqrt2_v<float> * std::sin(angle))};
}

std::vector<std::int16_t> resample_for_device(const Pcm& pcm, double pitch, int device_rate,
                                              int device_channels) {
  const std::size_t n = pcm.samples.size();
  if (n == 0 || device_rate <= 0 || device_channels <= 0 || pitch <= 0) return {};
  const double step = pcm.rate * pitch / device_rate;
  // Counts the output positions up to the last sample: 5 samples at step 2 give 3 frames, at 0, 2
  // and 4.
  const auto frames = static_cast<std::size_t>(std::floor((n - 1) / step)) + 1;
  std::vector<std::int16_t> out(frames * device_channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = i * step;
    const auto k = static_cast<std::size_t>(at);
    const double t = at - k;
    // The last sample has no successor and is blended with itself.
    const double a = pcm.samples[k], b = pcm.samples[std::min(k + 1, n - 1)];
    const auto v = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    std::fill_n(out.begin() + i * device_channels, device_channels, v);
  }
  return out;
}

Pcm first_channel(const std::vector<std::int16_t>& interleaved, int channels, int rate) {
  Pcm out;
  out.rate = rate;
  if (channels <= 0) return out;
  out.samples.reserve(interleaved.size() / std::size_t(channels));
  for (std::size_t i = 0; i < interleaved.size(); i += std::size_t(channels))
    out.samples.push_back(interleaved[i]);
  return out;
}

}  // namespace engine
