#pragma once
// An animal striking stands still, so its agent no longer turns it: this turns
// it about the vertical toward the rig it attacks, at the agent's turning speed.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class EnemyController;

class AttackFacing : public engine::Component {
  ENGINE_COMPONENT(AttackFacing)
 public:
  float turnSpeed = 240;  // degrees a second

  void fields(engine::Fields& f) override;
  void on_late_update() override;

 private:
  // Looked up again only while there is none: every animal asks every frame.
  engine::Ref<EnemyController> controller_;
};

}  // namespace game
