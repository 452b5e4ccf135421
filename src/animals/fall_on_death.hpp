#pragma once
// The fall of an animal that dies by its own animation: while its animator
// plays "Dead" it rolls onto its side and settles on the ground.
#include "platform/core/component.hpp"
#include "platform/core/kept_component.hpp"
#include "platform/core/math.hpp"

namespace engine {
class Animator;
}

namespace game {

class FallOnDeath : public engine::Component {
  ENGINE_COMPONENT(FallOnDeath)
 public:
  // Half the animal's width: how far its side rises off the ground as it rolls.
  float lift = 0.5f;

  void fields(engine::Fields& f) override;
  void on_late_update() override;

 private:
  engine::KeptComponent<engine::Animator> anim_;
  bool falling_ = false;
  engine::Vec3 from_position_{0};
  engine::Quat from_rotation_{1, 0, 0, 0};
};

}  // namespace game
