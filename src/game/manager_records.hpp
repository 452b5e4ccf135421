#pragma once
// The plain records the game manager holds: the level record, the menu record,
// what a pause switches, the player rigs and the shooting-target settings.
#include <string>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class Fields;
}

namespace game {

// Per level N: the selected flag level_N, the kill quota lN_animalCount, the
// number of kill markers lN_TargetCount and the animal list lN_Animals.
struct LevelManager {
  bool level_1 = false;
  int l1_animalCount = 10;
  int l1_TargetCount = 10;
  std::vector<std::string> l1_Animals;
  bool level_2 = false;
  int l2_animalCount = 15;
  int l2_TargetCount = 15;
  std::vector<std::string> l2_Animals;
  bool level_3 = false;
  int l3_animalCount = 20;
  int l3_TargetCount = 20;
  std::vector<std::string> l3_Animals;
  bool level_4 = false;
  int l4_animalCount = 25;
  int l4_TargetCount = 25;
  std::vector<std::string> l4_Animals;
  bool level_5 = false;
  int l5_animalCount = 30;
  int l5_TargetCount = 30;
  std::vector<std::string> l5_Animals;
  bool level_6 = false;
  int l6_animalCount = 35;
  int l6_TargetCount = 35;
  std::vector<std::string> l6_Animals;
  bool level_7 = false;
  int l7_animalCount = 40;
  int l7_TargetCount = 40;
  std::vector<std::string> l7_Animals;
  bool level_8 = false;
  int l8_animalCount = 45;
  int l8_TargetCount = 45;
  std::vector<std::string> l8_Animals;
  bool level_9 = false;
  int l9_animalCount = 50;
  int l9_TargetCount = 50;
  std::vector<std::string> l9_Animals;
  bool level_10 = false;
  int l10_animalCount = 60;
  int l10_TargetCount = 60;
  std::vector<std::string> l10_Animals;
  bool level_11 = false;
  int l11_animalCount = 70;
  int l11_TargetCount = 70;
  std::vector<std::string> l11_Animals;
  bool level_12 = false;
  int l12_animalCount = 75;
  int l12_TargetCount = 75;
  std::vector<std::string> l12_Animals;
  bool level_13 = false;
  int l13_animalCount = 80;
  int l13_TargetCount = 80;
  std::vector<std::string> l13_Animals;
  bool level_14 = false;
  int l14_animalCount = 85;
  int l14_TargetCount = 85;
  std::vector<std::string> l14_Animals;
  bool level_15 = false;
  int l15_animalCount = 90;
  int l15_TargetCount = 90;
  std::vector<std::string> l15_Animals;
  bool level_16 = false;
  int l16_animalCount = 100;
  int l16_TargetCount = 100;
  std::vector<std::string> l16_Animals;

  // One level's four fields, by level number 1..16.
  struct Level {
    bool& selected;
    int& animalCount;
    int& targetCount;
    std::vector<std::string>& animals;
  };
  Level level(int n);
  // The lowest level whose flag is set, or 0 when none is.
  int selected_level() const;

  void fields(engine::Fields& f);
};

// Menu-state flags, the panels (children of the menu root) and the objects
// carrying their animators.
struct Menu {
  bool inMenu = false;
  engine::ObjectRef mainMenu;
  engine::ObjectRef mainMenuAnimator;
  bool inHome = false;
  engine::ObjectRef homeMenu;
  engine::ObjectRef homeMenuAnimator;
  bool inShope = false;
  engine::ObjectRef shopMenu;
  engine::ObjectRef shopMenuAnimator;
  bool inSetting = false;
  engine::ObjectRef settingMenu;
  engine::ObjectRef settingMenuAnimator;
  bool inHelp = false;
  engine::ObjectRef helpMenu;
  engine::ObjectRef helpMenuAnimator;
  bool isGameOver = false;
  engine::ObjectRef gameOverMenu;
  engine::ObjectRef gameOverMenuAnimator;
  bool paused = false;
  bool resumed = false;
  engine::ObjectRef pauseMenu;
  engine::ObjectRef pauseMenuAnimator;
  bool levelOpen = false;
  engine::ObjectRef levelMenu;
  engine::ObjectRef levelMenuAnimator;
  bool createrAnimal = false;
  engine::ObjectRef animalCreaterPanel;
  engine::ObjectRef animalCreaterAnimator;
  bool areYoySure = false;
  engine::ObjectRef areYoySurePanel;
  engine::ObjectRef areYoySurePanelAnimator;
  engine::ObjectRef wonLevelPanel;
  bool levelWon = false;

  void fields(engine::Fields& f);
};

struct PauseManager {
  std::vector<engine::ObjectRef> enemies;  // the live animals of the last Playing frame
  std::vector<engine::ObjectRef> pausedEnemies;
  int pausedEnemiesIndex = 0;
  std::string enemyTag = "Enemy";
  engine::ObjectRef player;      // switched off during a pause
  engine::ObjectRef menuCamera;  // switched on during a pause

  void fields(engine::Fields& f);
};

struct PlayerSniper {
  std::vector<engine::ObjectRef> fpsPlayerObjects;
  std::vector<engine::ObjectRef> tpsPlayerObjects;
  engine::ObjectRef fpsPlayer;
  engine::ObjectRef tpsPlayer;
  engine::ObjectRef currentPlayer;  // the active rig's root; animals chase it
  float maxHealth = 1000;
  float playerHealth = 1000;
  float regen = 100;
  engine::ObjectRef healthtext;
  engine::ObjectRef HealthSlider;
  engine::ObjectRef painflashtexture;
  engine::ObjectRef Deadplayer;
  engine::ObjectRef playercontrollers;

  void fields(engine::Fields& f);
};

struct ShootTargetTagLayerHandler {
  std::string _STTag = "Shoot_Target";
  engine::LayerMask STLayer = 0;

  void fields(engine::Fields& f);
};

}  // namespace game
