#pragma once
// Keeps its object (the on-screen rifle controls) only on a touch build; a
// desktop has the mouse, the wheel and the keys.
#include "platform/core/component.hpp"

namespace game {

class TouchBuildOnly : public engine::Component {
  ENGINE_COMPONENT(TouchBuildOnly)
 public:
  void on_enable() override;
};

}  // namespace game
