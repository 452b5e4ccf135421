// The manager's menu steps: showing the main menu, the per-frame panel
// dispatch and the main menu's closing routine.
#include "game/sniper_manager.hpp"

namespace game {

void SniperManager::ShowMenu() {
  menu.inMenu = true;
  if (menuCamera) menuCamera->set_active(true);
}

// The panel dispatch comes with the menu panels.
void SniperManager::UpdateMenu() {}

engine::Routine SniperManager::HideMainMenu() {
  // The "Close" trigger on the main menu's animator comes with the animator.
  co_await engine::wait_seconds(1);
  menu.inMenu = false;
}

}  // namespace game
