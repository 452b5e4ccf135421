// The panel dispatch: the menu flags become panel states half a second later,
// re-applied every frame while a flag stays set.
#include "game/menu_support.hpp"
#include "game/sniper_manager.hpp"

namespace game {

void SniperManager::UpdateMenu() {
  if (menu.inHome) panelRows.push(*this, PanelRow::HomeActive);
  if (menu.inMenu) {
    panelRows.push(*this, PanelRow::MainMenuActive);
  } else if (menu.inShope) {
    panelRows.push(*this, PanelRow::ShopActive);
  } else if (menu.inSetting) {
    panelRows.push(*this, PanelRow::SettingActive);
  } else if (menu.inHelp) {
    panelRows.push(*this, PanelRow::HelpActive);
  } else if (menu.isGameOver) {
    panelRows.push(*this, PanelRow::GameOverActive);
  } else if (restart) {
    panelRows.push(*this, PanelRow::RestartActive);
  } else if (menu.levelOpen) {
    panelRows.push(*this, PanelRow::LevelPanelActive);
  } else if (menu.createrAnimal) {
    panelRows.push(*this, PanelRow::AnimalAnimalCretorPanel);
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

void SniperManager::apply_panel_row(PanelRow row) {
  switch (row) {
    case PanelRow::HomeActive:
      return apply_panels(menu, &menu.homeMenu);
    case PanelRow::MainMenuActive:
      return apply_panels(menu, &menu.mainMenu, false);
    case PanelRow::ShopActive:
      return apply_panels(menu, &menu.shopMenu);
    case PanelRow::SettingActive:
      return apply_panels(menu, &menu.settingMenu);
    case PanelRow::HelpActive:
      return apply_panels(menu, &menu.helpMenu);
    case PanelRow::GameOverActive:
      return apply_panels(menu, &menu.gameOverMenu);
    case PanelRow::RestartActive:
      return apply_panels(menu, nullptr);
    case PanelRow::LevelPanelActive:
      return apply_panels(menu, &menu.levelMenu);
    case PanelRow::AnimalAnimalCretorPanel:
      apply_panels(menu, nullptr);
      return set_panel(menu.animalCreaterPanel, true);
  }
}

engine::Routine SniperManager::HideMainMenu() {
  fire_close(menu.mainMenuAnimator);
  co_await engine::wait_seconds(1);
  menu.inMenu = false;
}

}  // namespace game
