#pragma once
// Whole numbers that cannot wrap or go undefined: credits, hit points and counts
// are 32-bit ints that stop at their ends, and a float turned into an int
// saturates instead of being undefined (NaN gives 0).
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

inline std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::int32_t>::min();
}

inline std::int32_t saturating_sub(std::int32_t a, std::int32_t b) {
  std::int32_t difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::int32_t>::min();
}

// The whole part (towards zero), clamped to I's range; NaN gives 0.
template <class I>
requires std::is_integral_v<I> I truncate_to(double v) {
  using L = std::numeric_limits<I>;
  if (std::isnan(v)) return 0;
  // The bounds one past each end are exact doubles for 32-bit types; for 64-bit
  // ones they round onto the end itself, which is still on the safe side.
  if (v >= static_cast<double>(L::max()) + 1.0) return L::max();
  if (v <= static_cast<double>(L::min()) - 1.0) return L::min();
  return static_cast<I>(v);
}

inline int truncate_to_int(double v) { return truncate_to<int>(v); }
// To the nearest whole number, a half going to the even neighbour.
inline int round_to_int(double v) { return truncate_to<int>(std::nearbyint(v)); }

}  // namespace engine
