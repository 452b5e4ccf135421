#include "game/sniper_manager.hpp"

#include <algorithm>

#include "economy/credits.hpp"
#include "economy/sniper_shop_manager.hpp"
#include "game/level_table.hpp"
#include "game/menu_support.hpp"
#include "game/sounds.hpp"
#include "levels/pools/spawn_support.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"

namespace game {

engine::Ref<SniperManager> SniperManager::Instance;
bool SniperManager::_GameStarted = false;
bool SniperManager::GameEnd = false;
StoredCounter& SniperManager::TotalCredits = stored_credits;
engine::EventList<> SniperManager::HuntBegins;

namespace {

// Layers 1 and 3: the layers the automatic shot looks for targets on.
constexpr engine::LayerMask kShootTargetLayers = 10;

constexpr const char* kChooseAnAnimal = "Choose at least one animal";

}  // namespace

void SniperManager::describe(engine::ClassBuilder& b) {
  b.on("Playe", &SniperManager::Playe)
      .on("SwitchPlayer", &SniperManager::SwitchPlayer)
      .on("PlayModes", &SniperManager::PlayModes)
      .on("ShowMenu", &SniperManager::ShowMenu)
      .on("UpdateMenu", &SniperManager::UpdateMenu);
  describe_menu(b);
  describe_health(b);
  describe_create(b);
  describe_level_choice(b);
}

void SniperManager::fields(engine::Fields& f) {
  f("levelManager", levelManager)("menu", menu)("pauseManager", pauseManager);
  f("player", player)("asCamera", asCamera)("gameMode", gameMode);
  f("gameController", gameController)("restart", restart)("menuCamera", menuCamera);
  f("transitionImage", transitionImage)("scoreText", scoreText);
  f("hideOnZoom", hideOnZoom)("zooming", zooming)("objectPooler", objectPooler);
  f("animalsName", animalsName)("enemyTag", enemyTag)("enemy", enemy);
  f("maxEnemyInScene", maxEnemyInScene)("spawnPoints", spawnPoints);
  f("currentLevelEnemyDesired", currentLevelEnemyDesired)("TimeSpawn", TimeSpawn);
  f("timetemp", timetemp)("indexSpawn", indexSpawn)("offset", offset);
  f("totallEnemyKilled", totallEnemyKilled)("spawnList", spawnList);
  f("currentEnemyInScene", currentEnemyInScene)("selfCreateAnimal", selfCreateAnimal);
  f("selfAnimal", selfAnimal)("_CreateAnimalButton", _CreateAnimalButton);
  f("adActive", adActive)("RewardPanel", RewardPanel)("popup", popup);
  f("playerSniper", playerSniper)("sPlayer", sPlayer)("thirdPersonCam", thirdPersonCam);
  f("shootTargetTagLayer", shootTargetTagLayer);
}

void SniperManager::on_created() { Instance = this; }

// ---- start-up ---------------------------------------------------------------

void SniperManager::on_start() {
  set_panel(player, false);
  ShowMenu();
  HideMenuItems();  // the panels the scene gave; SearchObjects replaces them below
  play_music("Intro");
  GetAnimalNames();
  SearchObjects();
  set_panel(transitionImage, false);
  set_panel(scoreText, false);
  // Disabled until a hunt begins: enabling it then builds the pools afresh.
  objectPooler = ObjectPooler::Instance;
  if (objectPooler) objectPooler->set_enabled(false);
  currentEnemyInScene = 0;
  enemy = tagged_objects(scene(), enemyTag);
  timetemp = engine::time().time;
  set_panel(asCamera, false);
  levelManager.level_1 = true;
  currentLevelEnemyDesired = levelManager.l1_animalCount + kExtraSpawns;
  set_panel(_CreateAnimalButton, is_present(keys::SelfCreateAnimal));
  set_panel(RewardPanel, false);
  admanager = object().get_component<Admanager>();
  if (admanager) admanager->videoRewarded.add(*this, &SniperManager::OpenRewardPanel);
  if (auto* shop = object().get_component<SniperShopManager>())
    shop->selfCreateAnimalBought.add(*this, &SniperManager::ShowCreateAnimalButton);
  GameEnd = false;
  GetPauseItms();
  _BirdController = scene().find_component<engine::BirdFlock>(true);
  shootTargetTagLayer.STLayer = kShootTargetLayers;
}

void SniperManager::ShowMenu() {
  menu.inMenu = true;
  if (menuCamera) menuCamera->set_active(true);
}

void SniperManager::HideMenuItems() {
  for (const engine::ObjectRef* panel :
       {&menu.shopMenu, &menu.helpMenu, &menu.settingMenu, &menu.pauseMenu, &menu.gameOverMenu,
        &menu.levelMenu, &menu.areYoySurePanel, &transitionImage, &menu.animalCreaterPanel})
    set_panel(*panel, false);
}

void SniperManager::GetAnimalNames() {
  for (int n = 1; n <= kLevelCount; ++n) levelManager.level(n).animals = level_row(n).animals;
}

void SniperManager::SearchObjects() {
  engine::SceneObject* root = scene().find_with_tag("GameController");
  gameController = root;
  if (!root) return;
  // The panels by child index; each "...Animator" names the object whose animator is used.
  struct Slot {
    engine::ObjectRef* panel;
    engine::ObjectRef* animator;
  };
  const Slot slots[] = {
      {&menu.mainMenu, &menu.mainMenuAnimator},
      {&menu.homeMenu, &menu.homeMenuAnimator},
      {&menu.shopMenu, &menu.shopMenuAnimator},
      {&menu.helpMenu, &menu.helpMenuAnimator},
      {&menu.settingMenu, &menu.settingMenuAnimator},
      {&menu.pauseMenu, &menu.pauseMenuAnimator},
      {&menu.gameOverMenu, &menu.gameOverMenuAnimator},
      {&menu.levelMenu, &menu.levelMenuAnimator},
      {&menu.areYoySurePanel, &menu.areYoySurePanelAnimator},
      {&transitionImage, nullptr},
      {&menu.animalCreaterPanel, &menu.animalCreaterAnimator},
      {&menu.wonLevelPanel, nullptr},
  };
  for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
    engine::SceneObject* child = root->child(i);
    *slots[i].panel = child;
    if (slots[i].animator)
      *slots[i].animator = child && child->get_component("Animator") ? child : nullptr;
  }
}

// ---- each frame -------------------------------------------------------------

void SniperManager::on_update() {
  if (_GameStarted && !menu.isGameOver && gameMode == GameMode::Playing) {
    if (selfCreateAnimal) {
      GetSelfAnimalNames();
    } else {
      LevelVerify();
    }
  }
  UpdateMenu();
  ApplyHideOnZoom();
  GetPauseItms();
  if (_GameStarted && gameMode == GameMode::Playing && !GameEnd) UpdatePlayer();
  ManagerHealth();
  pause_on_cancel();
  lock_cursor_while_hunting();
}

// Escape, the Pause key or a phone's Back key do what the heads-up Pause
// button does; the pause then gives the mouse back.
void SniperManager::pause_on_cancel() {
  if (!engine::input().get_button_down("Cancel")) return;
  if (_GameStarted && gameMode == GameMode::Playing && !GameEnd && !menu.isGameOver &&
      menu.inHome && !menu.paused)
    OnPauseButtonClick();
}

// The window captures the mouse for looking while the rig hunts; the menus, a
// pause and the end of a hunt give it back.
void SniperManager::lock_cursor_while_hunting() {
  engine::input().screen().cursor_locked = _GameStarted && gameMode == GameMode::Playing &&
                                           !GameEnd && !menu.isGameOver && player &&
                                           player->active_in_hierarchy();
}

namespace {
// The same names stay as they are: comparing allocates nothing, a copy would.
void take_names(std::vector<std::string>& names, const std::vector<std::string>& from) {
  if (names != from) names = from;
}
}  // namespace

void SniperManager::LevelVerify() {
  if (const int n = levelManager.selected_level(); n > 0)
    take_names(animalsName, levelManager.level(n).animals);
  SpawnEnemy();
}

void SniperManager::GetSelfAnimalNames() {
  take_names(animalsName, selfAnimal);
  SpawnEnemy();
}

namespace {
// The lists stay as they are while the same targets are found: a frame makes no handles.
template <class T>
void keep_or_refill(std::vector<engine::Ref<T>>& refs, const std::vector<T*>& found) {
  if (std::equal(refs.begin(), refs.end(), found.begin(), found.end(),
                 [](const engine::Ref<T>& r, const T* p) { return r.get() == p; }))
    return;
  refs.assign(found.begin(), found.end());
}
}  // namespace

void SniperManager::GetPauseItms() {
  if (gameMode == GameMode::Playing)
    keep_or_refill(pauseManager.enemies, pausedFound.get(scene(), pauseManager.enemyTag));
}

void SniperManager::SpawnEnemy() {
  keep_or_refill(enemy, enemiesFound.get(scene(), enemyTag));
  currentEnemyInScene = static_cast<int>(enemy.size());
  // Drawn afresh each frame: the animal is the one drawn when the spawn time comes.
  indexSpawn = engine::Random::instance().range(0, static_cast<int>(animalsName.size()));
  if (currentLevelEnemyDesired <= 0) return;
  if (currentEnemyInScene < maxEnemyInScene && engine::time().time > timetemp + TimeSpawn) {
    timetemp = engine::time().time;
    if (!spawn_one()) return;
  }
  const engine::Scene& s = scene();
  keep_or_refill(hit_Body, receiversFound.get(s, nullptr, [&] {
    return s.find_components<engine::BulletHitReceiver>();
  }));
}

bool SniperManager::spawn_one() {
  // An empty list (a self-created hunt with nothing chosen) or no place to
  // stand spawns nothing and spends nothing.
  if (animalsName.empty() || !objectPooler) return true;
  engine::SceneObject* point = random_spawn_point(spawnPoints);
  if (!point) return true;
  const std::string& name = animalsName[static_cast<std::size_t>(indexSpawn)];
  PoolHandout h =
      objectPooler->SpawnFromPool(name, point->transform().position(), engine::identity_rotation());
  if (h.outcome == PoolOutcome::NothingUsable) return false;
  if (h) spawnList.push_back(h.object->name());
  indexSpawn = engine::Random::instance().range(0, static_cast<int>(animalsName.size()));
  --currentLevelEnemyDesired;  // also for a name no pool has
  return true;
}

void SniperManager::ApplyHideOnZoom() {
  // Every frame, so the entries follow zooming even if something else switched them.
  for (const engine::ObjectRef& o : hideOnZoom) set_panel(o, !zooming);
}

void SniperManager::UpdatePlayer() {
  const bool third = sPlayer;
  for (const engine::ObjectRef& o : playerSniper.tpsPlayerObjects) set_panel(o, third);
  playerSniper.currentPlayer = third ? playerSniper.tpsPlayer : playerSniper.fpsPlayer;
  for (const engine::ObjectRef& o : playerSniper.fpsPlayerObjects) set_panel(o, !third);
}

// ---- a hunt -----------------------------------------------------------------

void SniperManager::Playe() {
  play_sound("ButtonPress");
  if (!player) return;
  // A self-created hunt with nothing in it could never be won or lost.
  if (selfCreateAnimal && selfAnimal.empty()) {
    OnShowMessage(kChooseAnAnimal);
    return;
  }
  _GameStarted = true;
  huntOver = false;
  start_routine(HideMainMenu());
  start_routine(Play());
  gameMode = GameMode::Playing;
}

engine::Routine SniperManager::Play() {
  co_await engine::wait_seconds(1.5);
  set_panel(transitionImage, true);
  co_await engine::wait_seconds(1.3);
  set_panel(transitionImage, false);
  HideMenuItems();
  menu.inHome = true;
  if (menuCamera) {
    menuCamera->set_active(false);
    if (engine::Component* listener = menuCamera->get_component("AudioListener"))
      listener->set_enabled(false);
  }
  set_panel(player, true);
  if (objectPooler) objectPooler->set_enabled(true);
  set_panel(asCamera, true);
  play_music("Day Ambience");
  HuntBegins.raise();
}

ENGINE_REGISTER_COMPONENT(SniperManager);

}  // namespace game
