/*
 * Samples smooth_noise finely along three rows to check its range, spread and smoothness, then
 * feeds it infinities, NaN and a huge coordinate.
 */
#include "platform/core/noise.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(SmoothNoise, StaysWithinNoughtAndOneAndMovesSmoothly) {
  float lo = 1, hi = 0, biggest_step = 0;
  for (float row : {0.0f, 2.7f, 5.9f}) {
    float last = smooth_noise(row, 0);
    for (float t = 0.01f; t < 300; t += 0.01f) {  // past the lattice's wrap at 256
      const float n = smooth_noise(row, t);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      // Neighbouring samples are 0.01 apart, so a jump at a lattice cell or at the wrap would
      // stand out here.
      biggest_step = std::max(biggest_step, std::abs(n - last));
      last = n;
    }
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.5f);
  EXPECT_LT(biggest_step, 0.05f);
  EXPECT_EQ(smooth_noise(1.3f, 7.1f), smooth_noise(1.3f, 7.1f));
}

TEST(SmoothNoise, GivesTheMiddleForInputsThatAreNotNumbers) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float x : {std::nanf(""), inf, -inf}) {
    EXPECT_EQ(smooth_noise(x, 1), 0.5f);
    EXPECT_EQ(smooth_noise(1, x), 0.5f);
  }
  // 1e9 is exactly 256 times 3906250, so the right side asks for row 0.
  EXPECT_FLOAT_EQ(smooth_noise(1e9f, 3), smooth_noise(std::fmod(1e9f, 256.0f), 3));
}

}  // namespace
}  // namespace engine
