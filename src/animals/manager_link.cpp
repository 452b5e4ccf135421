/*
 * Finds the game manager and passes an animal's strike to it or to the rig's hub. The lookup can
 * give null, so callers must check it before striking.
 */
#include "animals/manager_link.hpp"

#include "player/player_master.hpp"

namespace game {

SniperManager* find_manager(engine::Scene& scene) {
  if (engine::SceneObject* o = scene.find_with_tag("Manager"))
    if (auto* m = o->get_component<SniperManager>()) return m;
  return SniperManager::Instance.get();
}

void strike_through_manager(SniperManager& manager, float damage) { manager.Damage(damage); }

void strike_through_hub(engine::SceneObject& player, int damage) {
  if (auto* hub = player.get_component<Player_Master>())
    hub->CallEventPlayerHealthDeduction(damage);
}

}  // namespace game
