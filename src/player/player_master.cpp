#include "player/player_master.hpp"

#include "platform/core/class_info.hpp"

namespace game {

// Reachable by name too, so scene data and scenarios can raise the simple ones.
void Player_Master::describe(engine::ClassBuilder& b) {
  b.on("CallEventInventoryChanged", &Player_Master::CallEventInventoryChanged)
      .on("CallEventHandsEmpty", &Player_Master::CallEventHandsEmpty)
      .on("CallEventAmmoChanged", &Player_Master::CallEventAmmoChanged)
      .on("CallEventPlayerHealthDeduction", &Player_Master::CallEventPlayerHealthDeduction)
      .on("CallEventEventPlayerHealthInrease", &Player_Master::CallEventEventPlayerHealthInrease);
}

ENGINE_REGISTER_COMPONENT(Player_Master);

}  // namespace game
