// The sniper rig's health: regeneration, display, damage and the end of a hunt.
#include "game/sniper_manager.hpp"

namespace game {

// Regeneration and the health display come with player damage.
void SniperManager::ManagerHealth() {}

}  // namespace game
