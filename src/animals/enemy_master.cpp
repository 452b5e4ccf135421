/*
 * Names the argument-free events for callers by name, and defines the two calls that also change
 * myTarget. Both raise their event first and store afterwards, so handlers run while the old
 * target is still in place.
 */
#include "animals/enemy_master.hpp"

#include "platform/core/class_info.hpp"
#include "platform/data/fields.hpp"

namespace game {

// The argument-free events can be raised by name too, from scene data and scenarios.
void Enemy_Master::describe(engine::ClassBuilder& b) {
  b.on("CallEventEnemyDie", &Enemy_Master::CallEventEnemyDie)
      .on("CallEventEnemyWalking", &Enemy_Master::CallEventEnemyWalking)
      .on("CallEventEnemyReachedNavTarget", &Enemy_Master::CallEventEnemyReachedNavTarget)
      .on("CallEventEnemyAttack", &Enemy_Master::CallEventEnemyAttack)
      .on("CallEventEnemyLostTarget", &Enemy_Master::CallEventEnemyLostTarget)
      .on("CallEventEnemyHealthLow", &Enemy_Master::CallEventEnemyHealthLow)
      .on("CallEventEnemyHealthRecovered", &Enemy_Master::CallEventEnemyHealthRecovered);
}

void Enemy_Master::fields(engine::Fields& f) {
  f("myTarget", myTarget)("isOnRoute", isOnRoute)("isNavPaused", isNavPaused);
}

void Enemy_Master::CallEventEnemyLostTarget() {
  // Handlers can still read the lost target here. One that sets a new target during the raise has
  // it cleared by the next line.
  EventEnemyLostTarget.raise();
  myTarget = nullptr;
}

void Enemy_Master::CallEventEnemySetNavTaret(engine::SceneObject* targetTransform) {
  // Handlers must take the new target from the argument, since myTarget still holds the previous
  // one.
  EventEnemySetNavTaret.raise(targetTransform);
  myTarget = targetTransform;
}

ENGINE_REGISTER_COMPONENT(Enemy_Master);

}  // namespace game
