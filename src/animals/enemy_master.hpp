/*
 * Pairs each event list with a call that raises it, so a component can announce something without
 * knowing who listens. The calls defined inline only raise; the two that concern the target also
 * update myTarget.
 */
#pragma once
// An animal's event hub: its components announce what happens to it here.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

// The hub applies no effect of its own: announcing a health deduction lowers nothing unless a
// subscribed handler does so.
class Enemy_Master : public engine::Component {
  ENGINE_COMPONENT(Enemy_Master)
 public:
  using GeneralEventHandler = engine::EventList<>;
  using HealthEventHandler = engine::EventList<std::int32_t>;
  using NavTargetEventHandler = engine::EventList<engine::SceneObject*>;

  // Null while there is no target. It is public, so a direct write changes it without raising an
  // event.
  engine::ObjectRef myTarget;
  // Both flags are only stored here and offered as fields; the hub's own calls neither read nor
  // change them.
  bool isOnRoute = false;
  bool isNavPaused = false;

  GeneralEventHandler EventEnemyDie;
  GeneralEventHandler EventEnemyWalking;
  GeneralEventHandler EventEnemyReachedNavTarget;
  GeneralEventHandler EventEnemyAttack;
  GeneralEventHandler EventEnemyLostTarget;
  GeneralEventHandler EventEnemyHealthLow;
  GeneralEventHandler EventEnemyHealthRecovered;
  // The amount reaches handlers unchanged, with no limit or sign check, so they must deal with
  // zero or negative values.
  HealthEventHandler EventEnemyDeductHealth;
  HealthEventHandler EventEnemyIncreaseHealth;
  NavTargetEventHandler EventEnemySetNavTaret;

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;

  void CallEventEnemyDie() { EventEnemyDie.raise(); }
  void CallEventEnemyWalking() { EventEnemyWalking.raise(); }
  void CallEventEnemyReachedNavTarget() { EventEnemyReachedNavTarget.raise(); }
  void CallEventEnemyAttack() { EventEnemyAttack.raise(); }
  void CallEventEnemyLostTarget();
  void CallEventEnemyHealthLow() { EventEnemyHealthLow.raise(); }
  void CallEventEnemyHealthRecovered() { EventEnemyHealthRecovered.raise(); }
  void CallEventEnemyDeductHealth(std::int32_t health) { EventEnemyDeductHealth.raise(health); }
  void CallEventEnemyIncreaseHealth(std::int32_t health) { EventEnemyIncreaseHealth.raise(health); }
  void CallEventEnemySetNavTaret(engine::SceneObject* targetTransform);
};

}  // namespace game
