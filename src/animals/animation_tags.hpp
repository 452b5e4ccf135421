#pragma once
// Animator parameter and animation names shared by the rifles and the animals.
#include <string_view>

namespace game {

struct AnimationTags {
  static constexpr std::string_view ZOOM_IN_ANIM = "ZoomIn";
  static constexpr std::string_view ZOOM_OUT_ANIM = "ZoomOut";
  static constexpr std::string_view SHOOT_TRIGGER = "Shoot";
  static constexpr std::string_view AIM_PARAMETER = "Aim";
  static constexpr std::string_view IDLE_PARAMETER = "IDLE";
  static constexpr std::string_view WALK_PARAMETER = "Walk";
  static constexpr std::string_view RUN_PARAMETER = "Run";
  static constexpr std::string_view ATTACK_TRIGGER = "Attack";
  static constexpr std::string_view DEAD_TRIGGER = "Dead";
};

}  // namespace game
