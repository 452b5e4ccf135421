#pragma once
// An instruction overlay that its own button dismisses for good.
#include "platform/core/component.hpp"

namespace game {

class Instruction : public engine::Component {
  ENGINE_COMPONENT(Instruction)
 public:
  void DestroySelf();

  static void describe(engine::ClassBuilder& b);
};

}  // namespace game
