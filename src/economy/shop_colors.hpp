#pragma once
// The shop's label colours.
#include "platform/core/math.hpp"

namespace game::shop_colors {

inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};

}  // namespace game::shop_colors
