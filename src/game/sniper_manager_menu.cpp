// The manager's menu steps: showing the main menu, the per-frame panel
// dispatch and the main menu's closing routine.
#include "game/sniper_manager.hpp"

namespace game {

void SniperManager::ShowMenu() {
  menu.inMenu = true;
  if (menuCamera) menuCamera->set_active(true);
}

}  // namespace game
