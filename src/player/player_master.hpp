/*
 * Each call method raises the event list it is paired with and passes its arguments on unchanged.
 * The hub holds no health or ammunition count and checks no amounts, so a zero or negative value
 * reaches the listeners as given. Listeners work on the public lists directly.
 */
#pragma once
// The player rig's event hub: other components announce what happens to the
// player through it, and listeners subscribe to the events they need.
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"

namespace game {

class Player_Master : public engine::Component {
  ENGINE_COMPONENT(Player_Master)
 public:
  using GeneralEventHandler = engine::EventList<>;
  using AmmoEventPickupHandler = engine::EventList<const std::string&, std::int32_t>;
  using PlayerHealthEventHandler = engine::EventList<std::int32_t>;

  GeneralEventHandler EventInventoryChanged;
  GeneralEventHandler EventHandsEmpty;
  GeneralEventHandler EventAmmoChanged;
  AmmoEventPickupHandler EventPickedUpAmmo;
  PlayerHealthEventHandler EventPlayerHealthDeduction;
  PlayerHealthEventHandler EventPlayerHealthInrease;

  void CallEventInventoryChanged() { EventInventoryChanged.raise(); }
  void CallEventHandsEmpty() { EventHandsEmpty.raise(); }
  void CallEventAmmoChanged() { EventAmmoChanged.raise(); }
  // Not among the calls registered by name in describe, so code has to call it directly.
  void CallEventPickedUpAmmo(const std::string& ammoName, std::int32_t quantity) {
    EventPickedUpAmmo.raise(ammoName, quantity);
  }
  void CallEventPlayerHealthDeduction(std::int32_t dmg) { EventPlayerHealthDeduction.raise(dmg); }
  // Scene data finds this call by the string in describe, which has the same spelling; changing
  // that string breaks such callers.
  void CallEventEventPlayerHealthInrease(std::int32_t increase) {
    EventPlayerHealthInrease.raise(increase);
  }

  static void describe(engine::ClassBuilder& b);
};

}  // namespace game
