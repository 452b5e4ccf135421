/*
 * Gives the manager's plain records their field lists and lets numbered level members be reached
 * by number. A table of member pointers maps each level to its flag, two counts and animal list;
 * level(), selected_level() and the level record's fields() all go through it. The other records
 * simply hand each member to the visitor under a fixed key.
 */
#include "game/manager_records.hpp"

#include <array>

#include "platform/data/fields.hpp"

namespace game {

namespace {

using L = LevelManager;
// Pointers to members rather than to data, so one constant table serves every LevelManager object.
struct LevelMembers {
  bool L::*selected;
  int L::*animalCount;
  int L::*targetCount;
  std::vector<std::string> L::*animals;
};
// Entry i belongs to level i + 1. The order matters twice: level() indexes by it and
// selected_level() returns the first match in it.
constexpr std::array<LevelMembers, 16> kLevels = {{
    {&L::level_1, &L::l1_animalCount, &L::l1_TargetCount, &L::l1_Animals},
    {&L::level_2, &L::l2_animalCount, &L::l2_TargetCount, &L::l2_Animals},
    {&L::level_3, &L::l3_animalCount, &L::l3_TargetCount, &L::l3_Animals},
    {&L::level_4, &L::l4_animalCount, &L::l4_TargetCount, &L::l4_Animals},
    {&L::level_5, &L::l5_animalCount, &L::l5_TargetCount, &L::l5_Animals},
    {&L::level_6, &L::l6_animalCount, &L::l6_TargetCount, &L::l6_Animals},
    {&L::level_7, &L::l7_animalCount, &L::l7_TargetCount, &L::l7_Animals},
    {&L::level_8, &L::l8_animalCount, &L::l8_TargetCount, &L::l8_Animals},
    {&L::level_9, &L::l9_animalCount, &L::l9_TargetCount, &L::l9_Animals},
    {&L::level_10, &L::l10_animalCount, &L::l10_TargetCount, &L::l10_Animals},
    {&L::level_11, &L::l11_animalCount, &L::l11_TargetCount, &L::l11_Animals},
    {&L::level_12, &L::l12_animalCount, &L::l12_TargetCount, &L::l12_Animals},
    {&L::level_13, &L::l13_animalCount, &L::l13_TargetCount, &L::l13_Animals},
    {&L::level_14, &L::l14_animalCount, &L::l14_TargetCount, &L::l14_Animals},
    {&L::level_15, &L::l15_animalCount, &L::l15_TargetCount, &L::l15_Animals},
    {&L::level_16, &L::l16_animalCount, &L::l16_TargetCount, &L::l16_Animals},
}};

}  // namespace

// Returns references, not copies: SniperManager::GetAnimalNames fills the record's lists by
// assigning through the result. The LevelManager must outlive the returned Level. Level 3 reads
// entry 2; numbers outside 1 to 16 make at() throw.
LevelManager::Level LevelManager::level(int n) {
  const LevelMembers& m = kLevels.at(static_cast<std::size_t>(n - 1));
  return {this->*m.selected, this->*m.animalCount, this->*m.targetCount, this->*m.animals};
}

int LevelManager::selected_level() const {
  // Scanning upwards makes the lowest level win when several flags are set: with level_1 and
  // level_4 both true the result is 1.
  for (std::size_t i = 0; i < kLevels.size(); ++i)
    if (this->*kLevels[i].selected) return static_cast<int>(i) + 1;
  return 0;
}

void LevelManager::fields(engine::Fields& f) {
  for (int n = 1; n <= 16; ++n) {
    // For n = 3 the keys come out as level_3, l3_animalCount, l3_TargetCount and l3_Animals,
    // matching the member names.
    const std::string N = std::to_string(n);
    // Level holds references, so the visitor gets the record's own members and can write to them.
    Level l = level(n);
    // The strings behind c_str() are temporaries that live only until the end of this statement.
    f(("level_" + N).c_str(), l.selected)(("l" + N + "_animalCount").c_str(), l.animalCount);
    f(("l" + N + "_TargetCount").c_str(), l.targetCount)(("l" + N + "_Animals").c_str(), l.animals);
  }
}

// The keys repeat the members' spelling, inShope and areYoySure included. They are literals, so
// renaming a member does not rename its key.
void Menu::fields(engine::Fields& f) {
  f("inMenu", inMenu)("mainMenu", mainMenu)("mainMenuAnimator", mainMenuAnimator);
  f("inHome", inHome)("homeMenu", homeMenu)("homeMenuAnimator", homeMenuAnimator);
  f("inShope", inShope)("shopMenu", shopMenu)("shopMenuAnimator", shopMenuAnimator);
  f("inSetting", inSetting)("settingMenu", settingMenu)("settingMenuAnimator", settingMenuAnimator);
  f("inHelp", inHelp)("helpMenu", helpMenu)("helpMenuAnimator", helpMenuAnimator);
  f("isGameOver", isGameOver)("gameOverMenu", gameOverMenu);
  f("gameOverMenuAnimator", gameOverMenuAnimator);
  f("paused", paused)("resumed", resumed)("pauseMenu", pauseMenu);
  f("pauseMenuAnimator", pauseMenuAnimator);
  f("levelOpen", levelOpen)("levelMenu", levelMenu)("levelMenuAnimator", levelMenuAnimator);
  f("createrAnimal", createrAnimal)("animalCreaterPanel", animalCreaterPanel);
  f("animalCreaterAnimator", animalCreaterAnimator);
  f("areYoySure", areYoySure)("areYoySurePanel", areYoySurePanel);
  f("areYoySurePanelAnimator", areYoySurePanelAnimator);
  f("wonLevelPanel", wonLevelPanel)("levelWon", levelWon);
}

void PauseManager::fields(engine::Fields& f) {
  f("enemies", enemies)("pausedEnemies", pausedEnemies)("pausedEnemiesIndex", pausedEnemiesIndex);
  f("enemyTag", enemyTag)("player", player)("menuCamera", menuCamera);
}

void PlayerSniper::fields(engine::Fields& f) {
  f("fpsPlayerObjects", fpsPlayerObjects)("tpsPlayerObjects", tpsPlayerObjects);
  f("fpsPlayer", fpsPlayer)("tpsPlayer", tpsPlayer)("currentPlayer", currentPlayer);
  f("maxHealth", maxHealth)("playerHealth", playerHealth)("regen", regen);
  f("healthtext", healthtext)("HealthSlider", HealthSlider)("painflashtexture", painflashtexture);
  f("Deadplayer", Deadplayer)("playercontrollers", playercontrollers);
}

void ShootTargetTagLayerHandler::fields(engine::Fields& f) {
  f("_STTag", _STTag)("STLayer", STLayer);
}

}  // namespace game
