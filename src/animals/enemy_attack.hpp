#pragma once
// A second way for an animal to hurt the player, through the rig's event hub
// or the game manager; its entry points are reached by the attack clip's
// events. It switches itself off when the animal dies.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class Enemy_Master;
class SniperManager;

class Enemy_Attack : public engine::Component {
  ENGINE_COMPONENT(Enemy_Attack)
 public:
  engine::ObjectRef attackTarget;
  std::int32_t attackDamage = 10;

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_disable() override;

  void OnEnemyAttack();
  void Damage(float damage);

 private:
  void DisableThis() { set_enabled(false); }
  engine::Ref<Enemy_Master> enemy_Master;
  engine::Ref<SniperManager> sniperManager;
};

}  // namespace game
