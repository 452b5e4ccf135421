#pragma once
// An animal striking stands still, so its agent no longer turns it: this turns
// it about the vertical toward the rig it attacks, at the agent's turning speed.
#include "platform/core/component.hpp"
#include "platform/core/kept_component.hpp"

namespace game {

class EnemyController;

class AttackFacing : public engine::Component {
  ENGINE_COMPONENT(AttackFacing)
 public:
  float turnSpeed = 240;  // degrees a second

  void fields(engine::Fields& f) override;
  void on_late_update() override;

 private:
  // Every animal asks every frame: looked up again only when its object changed.
  engine::KeptComponent<EnemyController> controller_;
};

}  // namespace game
