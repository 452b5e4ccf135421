/*
 * Offers two clip events that hurt the player: OnEnemyAttack strikes attackTarget through the hub
 * with the fixed attackDamage, and Damage strikes through the manager with the amount the event
 * carries. While enabled it listens for the animal's death, which disables it.
 */
#include "animals/enemy_attack.hpp"

#include <string>

#include "animals/enemy_controller.hpp"
#include "animals/enemy_master.hpp"
#include "animals/manager_link.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"

namespace game {

void Enemy_Attack::describe(engine::ClassBuilder& b) {
  b.on_clip_event("OnEnemyAttack", &Enemy_Attack::OnEnemyAttack)
      .on_clip_event("Damage", &Enemy_Attack::Damage);
}

void Enemy_Attack::fields(engine::Fields& f) {
  f("attackTarget", attackTarget)("attackDamage", attackDamage);
}

void Enemy_Attack::on_created() { sniperManager = SniperManager::Instance; }

void Enemy_Attack::on_enable() {
  // Looked up on every enable, replacing whatever target the fields had set.
  attackTarget = scene().find_with_tag("Player");
  enemy_Master = object().get_component<Enemy_Master>();
  if (enemy_Master) enemy_Master->EventEnemyDie.add(*this, &Enemy_Attack::DisableThis);
}

void Enemy_Attack::on_disable() {
  // Pairs with the add in on_enable, so switching the component off and on does not leave a second
  // subscription.
  if (enemy_Master) enemy_Master->EventEnemyDie.remove(*this, &Enemy_Attack::DisableThis);
}

void Enemy_Attack::OnEnemyAttack() {
  if (attackTarget) strike_through_hub(*attackTarget, attackDamage);
}

void Enemy_Attack::Damage(float damage) {
  // The behaviour controller answers the same clip event; one strike is enough.
  const bool controller_strikes = object().get_component<EnemyController>() != nullptr;
  // With an EnemyController on the same object this only logs.
  if (sniperManager && !controller_strikes) strike_through_manager(*sniperManager, damage);
  engine::log_info("Damage Called" + object().name());
}

ENGINE_REGISTER_COMPONENT(Enemy_Attack);

}  // namespace game
