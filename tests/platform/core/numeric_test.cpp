/*
 * Checks the numeric helpers at the edges of their input: integer sums past either end, floats no
 * int can hold, directions without a usable length, and random ranges with nothing in them. The
 * tests are tables of inputs with expected results, and the rotation tests compare through
 * same_rotation(). In each case the helper must return a defined value: an end of the range, zero,
 * the current rotation or the minimum.
 */
#include "platform/core/numeric.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/arg.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"

using namespace engine;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Numeric, SaturatingAddsStopAtTheEnds) {
  struct Case {
    int a, b, sum, difference;
  };
  // 0 - kMin would be 2147483648, one more than kMax, so it is cut to kMax. -1 - kMin is exactly
  // kMax and needs no cut, while the sum of the same pair falls below kMin.
  for (const Case& c : std::vector<Case>{{2, 3, 5, -1},
                                         {kMax - 5, 10, kMax, kMax - 15},
                                         {kMax, kMax, kMax, 0},
                                         {kMin + 5, -10, kMin, kMin + 15},
                                         {kMin, 1, kMin + 1, kMin},
                                         {0, kMin, kMin, kMax},
                                         {-1, kMin, kMin, kMax}}) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(saturating_add(c.a, c.b), c.sum);
    EXPECT_EQ(saturating_sub(c.a, c.b), c.difference);
  }
}

TEST(Numeric, FloatsBecomeIntsThatSaturateAndNaNIsZero) {
  struct Case {
    double v;
    int truncated, rounded;
  };
  // Halves round to the even neighbour: 10.5 gives 10 and 11.5 gives 12. 2147483647.9 truncates to
  // kMax by itself, but rounding it goes one past the end and has to saturate.
  for (const Case& c : std::vector<Case>{{10.5, 10, 10},
                                         {11.5, 11, 12},
                                         {-10.5, -10, -10},
                                         {-2.7, -2, -3},
                                         {2147483647.9, kMax, kMax},
                                         {3e9, kMax, kMax},
                                         {kInf, kMax, kMax},
                                         {-2147483648.9, kMin, kMin},
                                         {-3e9, kMin, kMin},
                                         {-kInf, kMin, kMin},
                                         {kNaN, 0, 0}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(truncate_to_int(c.v), c.truncated);
    EXPECT_EQ(round_to_int(c.v), c.rounded);
  }
  // Message arguments take the same path: a clip event's "1e20" is no undefined cast.
  EXPECT_EQ(arg_as<int>(Arg{std::string("1e20")}), kMax);
  EXPECT_EQ(arg_as<int>(Arg{std::string("nan")}), 0);
  EXPECT_EQ(arg_as<int>(Arg{40.9}), 40);
}

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between them, so this tolerance lets through about half a degree.
bool same_rotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

TEST(Numeric, LookingTowardsNothingKeepsTheCurrentRotation) {
  const Quat current = euler_degrees({0, 30, 0});
  // No length, NaN, infinity, and a vector too short to trust: with a current rotation it is kept,
  // without one the identity is returned.
  for (const Vec3& d : {Vec3{0}, Vec3{kNaN, 0, 1}, Vec3{kInf, 0, 0}, Vec3{1e-9f, 0, 0}}) {
    EXPECT_TRUE(same_rotation(look_rotation_or(current, d), current));
    EXPECT_TRUE(same_rotation(look_rotation(d), identity_rotation()));
  }
  // Huge, straight up, or with a broken up vector: still a rotation facing the direction.
  struct Case {
    Vec3 direction, up, facing;
  };
  const float h = std::sqrt(0.5f);
  // The square of 3e38 overflows a float, so a plain length would be infinite. The second case
  // looks along the up vector itself, which leaves no sideways axis to build from.
  for (const Case& c : std::vector<Case>{{{3e38f, 0, 3e38f}, kUp, {h, 0, h}},
                                         {{0, 5, 0}, kUp, {0, 1, 0}},
                                         {{2, 0, 0}, {kNaN, 0, 0}, {1, 0, 0}}}) {
    const Vec3 facing = look_rotation_or(current, c.direction, c.up) * kForward;
    EXPECT_NEAR(glm::dot(facing, c.facing), 1, 1e-5);
  }
}

TEST(Numeric, FacingAPointTurnsAboutTheVerticalOnly) {
  const Quat current = euler_degrees({0, 30, 0});
  const Vec3 from{1, 0, 1};
  // The offset is {0, 50, 10}; without its height it points along +Z, which is no turn at all. The
  // next one, {10, -3, 0}, points along +X, a yaw of 90.
  EXPECT_TRUE(same_rotation(face_horizontally(current, from, {1, 50, 11}), identity_rotation()));
  EXPECT_TRUE(
      same_rotation(face_horizontally(current, from, {11, -3, 1}), euler_degrees({0, 90, 0})));
  EXPECT_TRUE(same_rotation(face_horizontally(current, from, {1, 9, 1}), current));  // straight up
  EXPECT_TRUE(same_rotation(face_horizontally(current, from, {kNaN, 0, 0}), current));
}

TEST(Numeric, EmptyOrReversedRandomRangesGiveTheirMinimumWithoutDrawing) {
  Random& r = Random::instance();
  r.seed(42);
  const int first = r.range(0, 1000);
  const float second = r.range(0.0f, 1.0f);
  // Seeding again replays the sequence, so a single number drawn by the calls below would shift
  // the last two results.
  r.seed(42);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, -5), 5);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.range(3.0f, -3.0f), 3.0f);
  EXPECT_EQ(r.range(1.0f, kNaN), 1.0f);
  EXPECT_EQ(r.range(0, 1000), first);  // nothing above drew a number
  EXPECT_EQ(r.range(0.0f, 1.0f), second);
}

}  // namespace
