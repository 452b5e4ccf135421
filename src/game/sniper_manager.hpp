#pragma once
// The game manager: game mode, menus, level record, the spawn loop of a hunt,
// the two player rigs and the stored credits balance. One per scene, reached
// through Instance.
#include <string>
#include <vector>

#include "economy/admanager.hpp"
#include "economy/stored_keys.hpp"
#include "game/game_mode.hpp"
#include "game/manager_records.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/core/component.hpp"
#include "platform/core/delay_line.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/kept_component.hpp"
#include "platform/core/kept_search.hpp"
#include "platform/core/ref.hpp"
#include "platform/kits/birds.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SniperManager : public engine::Component {
  ENGINE_COMPONENT(SniperManager)
 public:
  static engine::Ref<SniperManager> Instance;
  // Set by the first hunt and kept across scene reloads.
  static bool _GameStarted;
  // Set at game over, cleared at each manager start.
  static bool GameEnd;
  // The stored balance (the one holder in economy/credits.hpp): every read
  // asks the store, every write stores at once.
  static StoredCounter& TotalCredits;
  // Raised as the view reaches the rig at the start of each hunt; the level
  // progress display prepares itself on it.
  static engine::EventList<> HuntBegins;

  LevelManager levelManager;
  Menu menu;
  PauseManager pauseManager;
  engine::ObjectRef player;
  engine::ObjectRef asCamera;
  GameMode gameMode = GameMode::Paused;
  engine::ObjectRef gameController;
  bool restart = false;
  engine::ObjectRef menuCamera;
  engine::ObjectRef transitionImage;
  engine::ObjectRef scoreText;
  std::vector<engine::ObjectRef> hideOnZoom;
  bool zooming = false;
  std::vector<engine::ObjectRef> enemy;
  std::vector<engine::ObjectRef> spawnPoints;
  int currentLevelEnemyDesired = 0;
  float TimeSpawn = 3;
  float offset = 5;
  int totallEnemyKilled = 0;
  bool selfCreateAnimal = false;
  engine::ObjectRef _CreateAnimalButton;
  bool adActive = false;
  engine::ObjectRef RewardPanel;
  engine::ObjectRef popup;
  PlayerSniper playerSniper;
  bool sPlayer = false;
  engine::ObjectRef thirdPersonCam;
  ShootTargetTagLayerHandler shootTargetTagLayer;

  // Button actions.
  void Playe();
  // The creator panel's animal buttons (no Frog or Rat).
  void Create_Buffelo() { choose_animal(Buffelo); }
  void Create_Cheetah() { choose_animal(Cheetah); }
  void Create_Gazelle() { choose_animal(Gazelle); }
  void Create_Gorilla() { choose_animal(Gorilla); }
  void Create_Hyena() { choose_animal(Hyena); }
  void Create_Bear() { choose_animal(Bear); }
  void Create_Tiger() { choose_animal(Tiger); }
  void Create_Fox() { choose_animal(Fox); }
  void Create_Elephant() { choose_animal(Elephant); }
  void Create_Lion() { choose_animal(Lion); }
  void Create_Rhino() { choose_animal(Rhino); }
  void Create_Stag() { choose_animal(Stag); }
  void Create_Wolf() { choose_animal(Wolf); }
  void Create_Gasterias() { choose_animal(Gasterias); }
  void SwitchPlayer() { sPlayer = !sPlayer; }
  // When the shop sells the self-created hunt.
  void ShowCreateAnimalButton() {
    if (_CreateAnimalButton) _CreateAnimalButton->set_active(true);
  }
  // The level panel's choice (ActivateLevel_N): level n alone is selected, its
  // limits set, and the panel closes.
  void ActivateLevel(int n);

  // Menus (panel dispatch and transitions).
  void ShowMenu();
  void UpdateMenu();
  engine::Routine HideMainMenu();
  engine::Routine DeactivateLevelPanel();
  void OpenLevelPanel();
  void BackFromLevelPanel();
  void OpenAnimalCreatorPanel();
  void BackFromAnimalCreatorPanel();
  void OpenHelpPanel();
  void CloseHelpPanel();
  void OpenShopPanel();
  void CloseShopPanel();
  void OpenSettingPanel();
  void CloseSettingPanel();
  void Exit();
  void No();
  void Yes();
  void OnPauseButtonClick();
  void OnResumeButtonClick();
  void EearnMoney();
  void Reward();
  // Pop-ups, on Instance.
  static void OnShowScore(int score);
  static void OnHeadShot(int score);
  static void OnShowMessage(const std::string& message);
  // The sniper rig's health step, every frame in every mode.
  void ManagerHealth();
  // The player is hit; called by the animals.
  void Damage(float damage);
  // Spends one stored spare life and restores the health; nothing without one.
  void RetainLife();
  // The end of a hunt, on Instance.
  static void OnGameOver();
  static void OnLevelWon();
  void OnRestartButtonClick();
  // Set by the first game over or won level of a hunt, cleared when a hunt
  // starts: a hunt ends once, whatever strikes or wins come after.
  bool hunt_over() const { return huntOver; }

  // Read by the self-created hunt and by tests.
  std::vector<std::string> selfAnimal;
  const std::vector<std::string>& animals_drawn_from() const { return animalsName; }
  const std::vector<std::string>& spawned() const { return spawnList; }
  const std::vector<engine::Ref<engine::BulletHitReceiver>>& hit_receivers() const {
    return hit_Body;
  }
  int maximum_live() const { return maxEnemyInScene; }
  void set_maximum_live(int n) { maxEnemyInScene = n; }
  const engine::Ref<engine::BirdFlock>& bird_controller() const { return _BirdController; }

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_start() override;
  void on_update() override;

 private:
  // Start-up steps.
  void HideMenuItems();
  void GetAnimalNames();
  void SearchObjects();
  void GetPauseItms();
  // Per-frame steps.
  void LevelVerify();
  void GetSelfAnimalNames();
  void SpawnEnemy();
  // False when the pool had nothing usable: the spawn step ends there.
  bool spawn_one();
  void ApplyHideOnZoom();
  void UpdatePlayer();
  void lock_cursor_while_hunting();
  void pause_on_cancel();
  void PlayModes() { gameMode = GameMode::Playing; }
  engine::Routine Play();
  // Menu panels (menu_panels.cpp, menu_actions.cpp).
  static void describe_menu(engine::ClassBuilder& b);
  static void describe_create(engine::ClassBuilder& b);
  void choose_animal(const std::string& name);
  void ShowInrstitialAd();
  void GamePause();
  // The dispatch's rows, one per flag; each takes effect half a second after
  // the frame that asked for it.
  enum class PanelRow : unsigned char {
    HomeActive,
    MainMenuActive,
    ShopActive,
    SettingActive,
    HelpActive,
    GameOverActive,
    RestartActive,
    LevelPanelActive,
    AnimalAnimalCretorPanel
  };
  void apply_panel_row(PanelRow row);
  engine::DelayLine<PanelRow> panelRows{0.5, [this](const PanelRow& r) { apply_panel_row(r); }};
  engine::Routine DeactivateAnimalCreatorPanel();
  engine::Routine DeactivateHelp();
  engine::Routine DeactivateShop();
  engine::Routine DeactivateSetting();
  engine::Routine PausedActive();
  engine::Routine ResumeActive();
  engine::Routine GameResume();
  engine::Routine HideScore();
  engine::Routine HideHeadShot();
  engine::Routine HideMessage();
  engine::Routine ShowAd();
  // Player damage and the end of a hunt (sniper_manager_health.cpp).
  static void describe_health(engine::ClassBuilder& b);
  static void describe_level_choice(engine::ClassBuilder& b);
  void show_health();
  void kick_recoil(float damage);
  void place_dead_player();
  void GameOver();
  void LevelWon();
  engine::Routine HidePainflash();
  engine::Routine GameOverC();
  engine::Routine WonLevel();

  engine::Ref<ObjectPooler> objectPooler;
  std::vector<std::string> animalsName;
  std::string enemyTag = "Enemy";
  int maxEnemyInScene = 10;
  double timetemp = 0;
  int indexSpawn = 0;
  std::vector<std::string> spawnList;
  // The scene's bullet hit receivers, refreshed at each spawn step.
  std::vector<engine::Ref<engine::BulletHitReceiver>> hit_Body;
  // The spawn step's searches, made again only when the scene's stamp moves.
  engine::KeptTagSearch enemiesFound, pausedFound;
  engine::KeptSearch<std::vector<engine::BulletHitReceiver*>> receiversFound;
  // The health display's label and bar.
  engine::KeptSearch<engine::Text*> healthLabel;
  engine::KeptComponent<engine::Slider> healthSlider;
  int currentEnemyInScene = 0;
  bool huntOver = false;
  // The advert component on this object; its paid videos open RewardPanel.
  engine::Ref<Admanager> admanager;
  void OpenRewardPanel();
  // The birds' flock, found on start; kept, not used.
  engine::Ref<engine::BirdFlock> _BirdController;

  std::string Buffelo = "Buffelo", Cheetah = "Cheetah", Gazelle = "Gazelle", Gorilla = "Gorilla",
              Hyena = "Hyena", Tiger = "Tiger", Bear = "Bear", Fox = "Fox", Elephant = "Elephant",
              Frog = "Frog", Lion = "Lion", Rat = "Rat", Rhino = "Rhino", Stag = "Stag",
              Wolf = "Wolf", Gasterias = "Gasterias";
};

}  // namespace game
