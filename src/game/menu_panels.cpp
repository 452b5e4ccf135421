// The panel dispatch: the menu flags become panel states half a second later,
// re-applied every frame while a flag stays set.
#include "game/menu_support.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/routine.hpp"

namespace game {

namespace {
constexpr double kPanelDelay = 0.5;
}  // namespace

void SniperManager::UpdateMenu() {
  if (menu.inHome) start_routine(HomeActive());
  if (menu.inMenu) {
    start_routine(MainMenuActive());
  } else if (menu.inShope) {
    start_routine(ShopActive());
  } else if (menu.inSetting) {
    start_routine(SettingActive());
  } else if (menu.inHelp) {
    start_routine(HelpActive());
  } else if (menu.isGameOver) {
    start_routine(GameOverActive());
  } else if (restart) {
    start_routine(RestartActive());
  } else if (menu.levelOpen) {
    start_routine(LevelPanelActive());
  } else if (menu.createrAnimal) {
    start_routine(AnimalAnimalCretorPanel());
  }
}

namespace {

// One row of the panel table: which of the dispatched panels is on; the main
// menu's row leaves the shop alone, and only the creator's row touches the
// creator panel.
void apply_panels(Menu& m, const engine::ObjectRef* on, bool touch_shop = true) {
  for (const engine::ObjectRef* p : {&m.mainMenu, &m.homeMenu, &m.shopMenu, &m.settingMenu,
                                     &m.helpMenu, &m.gameOverMenu, &m.pauseMenu, &m.levelMenu}) {
    if (p == &m.shopMenu && !touch_shop) continue;
    set_panel(*p, p == on);
  }
}

}  // namespace

engine::Routine SniperManager::HomeActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.homeMenu);
}

engine::Routine SniperManager::MainMenuActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.mainMenu, false);
}

engine::Routine SniperManager::ShopActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.shopMenu);
}

engine::Routine SniperManager::SettingActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.settingMenu);
}

engine::Routine SniperManager::HelpActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.helpMenu);
}

engine::Routine SniperManager::GameOverActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.gameOverMenu);
}

engine::Routine SniperManager::RestartActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, nullptr);
}

engine::Routine SniperManager::LevelPanelActive() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, &menu.levelMenu);
}

engine::Routine SniperManager::AnimalAnimalCretorPanel() {
  co_await engine::wait_seconds(kPanelDelay);
  apply_panels(menu, nullptr);
  set_panel(menu.animalCreaterPanel, true);
}

engine::Routine SniperManager::HideMainMenu() {
  fire_close(menu.mainMenuAnimator);
  co_await engine::wait_seconds(1);
  menu.inMenu = false;
}

}  // namespace game
