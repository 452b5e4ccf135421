/*
 * Draws integers, floats, points and rotations from one 64-bit Mersenne Twister, so adding,
 * dropping or reordering a draw changes the numbers that later callers get for the same seed.
 */
#include "platform/core/random.hpp"

#include <cmath>
#include <sstream>

namespace engine {

std::string Random::state() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

Random& Random::instance() {
  static Random random;
  return random;
}

void Random::seed(std::uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

int Random::range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  // The guard above makes max_exclusive greater than some int, so subtracting 1 cannot overflow.
  std::uniform_int_distribution<int> d(min_inclusive, max_exclusive - 1);
  return d(engine_);
}

float Random::range(float min_inclusive, float max_inclusive) {
  // Written as a negation so that a NaN bound also returns here, before anything is drawn.
  if (!(max_inclusive > min_inclusive)) return min_inclusive;
  // Draw from the closed interval: 2^24 evenly spaced steps including both ends.
  const auto step = static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
  return min_inclusive + (max_inclusive - min_inclusive) * step;
}

Vec3 Random::inside_unit_sphere() {
  for (;;) {
    const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    // Points in the cube's corners are thrown away to keep the density even; about 52% pass, so
    // the number of draws varies.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::inside_unit_circle() {
  for (;;) {
    const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quat Random::rotation() {
  // Uniform over rotations (Shoemake's method).
  const float u1 = value(), u2 = value() * glm::two_pi<float>(),
              u3 = value() * glm::two_pi<float>();
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(
      Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
