// The menu's button actions: opening and closing panels, the exit question,
// pause and resume, the pop-ups and the earn-credits advert.
#include "game/menu_support.hpp"
#include "game/sniper_manager.hpp"
#include "game/sounds.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/routine.hpp"

namespace game {

namespace {
// Reward adds this amount, and the message below spells the same number out as text, so the two
// have to change together.
constexpr int kRewardCredits = 500;
constexpr const char* kPaidAtGameEnd = "You Earned 500 Credits";
}  // namespace

// SniperManager::describe calls this for the menu's share of the handlers. Each is bound under a
// string name, odd spellings included, which does not follow a renamed method.
void SniperManager::describe_menu(engine::ClassBuilder& b) {
  b.on("OpenLevelPanel", &SniperManager::OpenLevelPanel)
      .on("BackFromLevelPanel", &SniperManager::BackFromLevelPanel)
      .on("OpenAnimalCreatorPanel", &SniperManager::OpenAnimalCreatorPanel)
      .on("BackFromAnimalCreatorPanel", &SniperManager::BackFromAnimalCreatorPanel)
      .on("OpenHelpPanel", &SniperManager::OpenHelpPanel)
      .on("CloseHelpPanel", &SniperManager::CloseHelpPanel)
      .on("OpenShopPanel", &SniperManager::OpenShopPanel)
      .on("CloseShopPanel", &SniperManager::CloseShopPanel)
      .on("OpenSettingPanel", &SniperManager::OpenSettingPanel)
      .on("CloseSettingPanel", &SniperManager::CloseSettingPanel)
      .on("Exit", &SniperManager::Exit)
      .on("No", &SniperManager::No)
      .on("Yes", &SniperManager::Yes)
      .on("OnPauseButtonClick", &SniperManager::OnPauseButtonClick)
      .on("OnResumeButtonClick", &SniperManager::OnResumeButtonClick)
      .on("EearnMoney", &SniperManager::EearnMoney)
      .on("Reward", &SniperManager::Reward);
}

void SniperManager::ShowInrstitialAd() {
  // admanager is looked up on the manager's own object in on_start; without one no advert is
  // shown.
  if (admanager) admanager->ShowFullScreenAd();
}

// ---- open and close ---------------------------------------------------------

void SniperManager::OpenLevelPanel() {
  ShowInrstitialAd();
  // HideMainMenu clears inMenu only after a second, and UpdateMenu tests inMenu before levelOpen.
  // The level flag can therefore be set at once, yet its panel waits until the main menu has
  // played its closing.
  start_routine(HideMainMenu());
  menu.levelOpen = true;
  play_sound("ButtonPress");
}

void SniperManager::BackFromLevelPanel() {
  play_sound("ButtonPress");
  start_routine(DeactivateLevelPanel());
}

void SniperManager::OpenAnimalCreatorPanel() {
  // Makes on_update draw animals from selfAnimal instead of the chosen level's list; Playe then
  // refuses to start while that list is empty.
  selfCreateAnimal = true;
  start_routine(HideMainMenu());
  menu.createrAnimal = true;
  play_sound("ButtonPress");
}

void SniperManager::BackFromAnimalCreatorPanel() {
  // Fired before the routine's wait, so the closing animation is already playing when the flags
  // change.
  fire_close(menu.animalCreaterAnimator);
  play_sound("ButtonPress");
  start_routine(DeactivateAnimalCreatorPanel());
}

void SniperManager::OpenHelpPanel() {
  ShowInrstitialAd();
  start_routine(HideMainMenu());
  menu.inHelp = true;
  play_sound("ButtonPress");
}

void SniperManager::CloseHelpPanel() {
  play_sound("ButtonPress");
  start_routine(DeactivateHelp());
}

void SniperManager::OpenShopPanel() {
  ShowInrstitialAd();
  start_routine(HideMainMenu());
  menu.inShope = true;
  play_sound("ButtonPress");
}

void SniperManager::CloseShopPanel() {
  fire_close(menu.shopMenuAnimator);
  play_sound("ButtonPress");
  start_routine(DeactivateShop());
}

void SniperManager::OpenSettingPanel() {
  ShowInrstitialAd();
  start_routine(HideMainMenu());
  menu.inSetting = true;
  play_sound("ButtonPress");
}

void SniperManager::CloseSettingPanel() {
  fire_close(menu.settingMenuAnimator);
  play_sound("ButtonPress");
  start_routine(DeactivateSetting());
}

// The flags change after 0.2 seconds. UpdateMenu then queues the main menu's row, which lands half
// a second later and switches the level panel off, about 0.7 seconds after the press.
engine::Routine SniperManager::DeactivateLevelPanel() {
  fire_close(menu.levelMenuAnimator);
  co_await engine::wait_seconds(0.2);
  menu.inMenu = true;
  menu.levelOpen = false;
}

// Setting the flags does not switch the creator panel off, since no panel row does that;
// PanelFade's switchOffWhenClosed exists for such a panel.
engine::Routine SniperManager::DeactivateAnimalCreatorPanel() {
  co_await engine::wait_seconds(0.2);
  menu.inMenu = true;
  menu.createrAnimal = false;
}

engine::Routine SniperManager::DeactivateHelp() {
  co_await engine::wait_seconds(1);
  menu.inHelp = false;
  menu.inMenu = true;
}

// Shop rows queued before the flags change at 0.2 seconds can still land until about 0.7. The
// switch-off comes at 1.4 seconds, after the last of them, so none turns the shop back on.
engine::Routine SniperManager::DeactivateShop() {
  co_await engine::wait_seconds(0.2);
  menu.inMenu = true;
  menu.inShope = false;
  // The main menu's row leaves the shop alone, so it is switched off here.
  co_await engine::wait_seconds(1.2);
  set_panel(menu.shopMenu, false);
}

engine::Routine SniperManager::DeactivateSetting() {
  co_await engine::wait_seconds(0.5);
  // inMenu comes before inSetting in UpdateMenu's chain, so the main menu takes over here even
  // though inSetting stays set for another half second.
  menu.inMenu = true;
  co_await engine::wait_seconds(0.5);
  menu.inSetting = false;
}

// ---- exit -------------------------------------------------------------------

void SniperManager::Exit() {
  set_panel(menu.areYoySurePanel, true);
  play_sound("ButtonPress");
}

void SniperManager::No() {
  set_panel(menu.areYoySurePanel, false);
  play_sound("ButtonPress");
}

void SniperManager::Yes() { engine::Engine::current().quit(); }

// ---- pause and resume -------------------------------------------------------

void SniperManager::OnPauseButtonClick() {
  // Leaving Playing stops GetPauseItms from refreshing pauseManager.enemies. The list keeps the
  // animals GamePause switches off, so that GameResume can switch the same ones on again.
  gameMode = GameMode::Paused;
  menu.resumed = false;
  menu.paused = true;
  start_routine(PausedActive());
  GamePause();
}

engine::Routine SniperManager::PausedActive() {
  gameMode = GameMode::Paused;
  // While inHome is set UpdateMenu keeps queueing the home row, which switches the pause panel
  // off. The one-second wait below outlasts the rows already queued.
  menu.inHome = false;
  fire_close(menu.homeMenuAnimator);
  co_await engine::wait_seconds(1);
  set_panel(menu.homeMenu, false);
  // The player may have resumed during the wait. After a resume at 0.3 seconds, this step at 1
  // second leaves the pause panel off, and ResumeActive shows the home menu again at 1.8.
  if (menu.paused) set_panel(menu.pauseMenu, true);
}

// Game time runs on: the world stops because its animals and player are off.
void SniperManager::GamePause() {
  for (const engine::ObjectRef& o : pauseManager.enemies) set_panel(o, false);
  set_panel(pauseManager.player, false);
  set_panel(pauseManager.menuCamera, true);
}

// Two routines share the work: ResumeActive restores the mode and panels, GameResume the camera,
// player and animals. Both wait 1.5 seconds, so the home menu returns about when the transition
// image goes.
void SniperManager::OnResumeButtonClick() {
  menu.resumed = true;
  menu.paused = false;
  fire_close(menu.pauseMenuAnimator);
  start_routine(ResumeActive());
  start_routine(GameResume());
}

engine::Routine SniperManager::ResumeActive() {
  gameMode = GameMode::Playing;
  set_panel(menu.pauseMenu, false);
  co_await engine::wait_seconds(1.5);
  menu.inHome = true;
  set_panel(menu.homeMenu, true);
}

engine::Routine SniperManager::GameResume() {
  // The image goes up first to cover the swap from the menu camera back to the player.
  set_panel(transitionImage, true);
  set_panel(pauseManager.menuCamera, false);
  set_panel(pauseManager.player, true);
  for (const engine::ObjectRef& o : pauseManager.enemies) set_panel(o, true);
  co_await engine::wait_seconds(1.5);
  set_panel(transitionImage, false);
  // Calls PlayModes through the name bound in describe, about two seconds after the resume.
  invoke("PlayModes", 0.5);
}

// ---- pop-ups ----------------------------------------------------------------

void SniperManager::OnShowScore(int score) {
  // Works through Instance, so callers need no manager of their own; without a manager or a score
  // label the call does nothing.
  SniperManager* m = Instance.get();
  if (!m || !m->scoreText) return;
  m->scoreText->set_active(true);
  write_label(m->scoreText, std::to_string(score));
  m->start_routine(m->HideScore());
}

// Shares the score label with OnShowScore. Both show it for one second, but this one hides it
// without the Powerup1 sound.
void SniperManager::OnHeadShot(int score) {
  SniperManager* m = Instance.get();
  if (!m || !m->scoreText) return;
  m->scoreText->set_active(true);
  write_label(m->scoreText, std::to_string(score));
  m->start_routine(m->HideHeadShot());
}

void SniperManager::OnShowMessage(const std::string& message) {
  SniperManager* m = Instance.get();
  if (!m || !m->popup) return;
  m->popup->set_active(true);
  write_label(m->popup, message);
  m->start_routine(m->HideMessage());
}

engine::Routine SniperManager::HideScore() {
  co_await engine::wait_seconds(0.5);
  play_sound("Powerup1");
  co_await engine::wait_seconds(0.5);
  set_panel(scoreText, false);
}

engine::Routine SniperManager::HideHeadShot() {
  co_await engine::wait_seconds(1);
  set_panel(scoreText, false);
}

engine::Routine SniperManager::HideMessage() {
  co_await engine::wait_seconds(1.5);
  set_panel(popup, false);
}

// ---- credits from an advert -------------------------------------------------

void SniperManager::EearnMoney() {
  // Pausing first takes the player and animals out of play; the advert follows a second later, the
  // same delay PausedActive uses before showing the pause panel.
  OnPauseButtonClick();
  start_routine(ShowAd());
}

engine::Routine SniperManager::ShowAd() {
  co_await engine::wait_seconds(1);
  if (admanager) admanager->ShowRewardedAd();
}

// A video paid out after the game ended offers nothing.
// After game over no reward panel opens: the game-over panel is what the
// player sees, so the video watched from it pays at once and says so.
void SniperManager::OpenRewardPanel() {
  if (!GameEnd) {
    set_panel(RewardPanel, true);
    return;
  }
  Reward();
  OnShowMessage(kPaidAtGameEnd);
}

void SniperManager::Reward() {
  // TotalCredits refers to the stored counter, so the payment goes into the balance that
  // ShowCredits displays: 1200 becomes 1700.
  TotalCredits += kRewardCredits;
  set_panel(RewardPanel, false);
}

}  // namespace game
