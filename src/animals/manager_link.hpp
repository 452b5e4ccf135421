#pragma once
// How an animal reaches the game manager and, through it or the rig's hub, the player.
#include "game/sniper_manager.hpp"
#include "platform/core/scene.hpp"

namespace game {

// The manager on the object tagged "Manager", else the scene's Instance.
SniperManager* find_manager(engine::Scene& scene);
// A strike on the player through the manager's health.
void strike_through_manager(SniperManager& manager, float damage);
// A strike on the player through the event hub on the rig's object; nothing without one.
void strike_through_hub(engine::SceneObject& player, int damage);

}  // namespace game
