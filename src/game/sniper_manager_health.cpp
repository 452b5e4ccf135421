// The sniper rig's health: regeneration, display, damage, spare lives and the
// end of a hunt, lost or won.
#include <cmath>
#include <string>

#include "economy/sniper_shop_manager.hpp"
#include "game/menu_support.hpp"
#include "game/sniper_manager.hpp"
#include "game/sounds.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numeric.hpp"
#include "platform/core/routine.hpp"
#include "platform/data/templates.hpp"
#include "platform/kits/orbit_camera.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

namespace {

// The dead figure lies on its side facing away; degrees about x, y and z,
// applied in the engine's order: z first, then x, then y.
const engine::Vec3 kDeadPlayerEuler{-85.744f, 72.903f, -76.297f};
// Divides the regen rate: a regen of 100 gives back 100 / 50 = 2 health per second.
constexpr float kRegenDivisor = 50;
constexpr float kRecoilShare = 1.0f / 3;
// In raw health units, so a restored player reads 100 on the display.
constexpr float kRestoredHealth = 1000;
constexpr double kPainFlash = 1;

// Health is shown in tenths, halves going to the even neighbour.
int displayed(float health) { return engine::round_to_int(double(health) / 10); }

void remove_animals(engine::Scene& scene) {
  for (engine::SceneObject* o : scene.find_all_with_tag("Enemy")) scene.remove(*o);
}

}  // namespace

// OnLevelWon is bound to the member LevelWon, not to the static function of that name, so the call
// acts on the component that receives it instead of going through Instance.
void SniperManager::describe_health(engine::ClassBuilder& b) {
  b.on("Damage", &SniperManager::Damage)
      .on("RetainLife", &SniperManager::RetainLife)
      .on("OnLevelWon", &SniperManager::LevelWon)
      .on("OnRestartButtonClick", &SniperManager::OnRestartButtonClick);
}

void SniperManager::ManagerHealth() {
  PlayerSniper& p = playerSniper;
  // Scaling by the frame time keeps the rate independent of the frame rate, and the minimum trims
  // the last step: at 999.9 of 1000, a step of 0.2 ends at 1000, not 1000.1.
  if (p.playerHealth < p.maxHealth)
    p.playerHealth = std::min(
        p.maxHealth,
        p.playerHealth + p.regen * static_cast<float>(engine::time().delta_time) / kRegenDivisor);
  show_health();
}

void SniperManager::show_health() {
  // Rounding means a living player can read 0: health 4 gives 0.4, shown as 0. Health 15 gives 1.5
  // and 25 gives 2.5, and both show 2.
  const int shown = displayed(playerSniper.playerHealth);
  if (engine::SceneObject* label = playerSniper.healthtext.get()) {
    // This runs every frame through ManagerHealth, so the label found under healthtext is kept and
    // the lambda searches the children only when a new search is needed.
    engine::Text* text = healthLabel.get(
        scene(), label, [label] { return label->get_component_in_children<engine::Text>(true); });
    if (text) text->text = std::to_string(shown);
  }
  if (engine::SceneObject* bar = playerSniper.HealthSlider.get())
    if (auto* s = healthSlider.get(*bar)) s->set_value(static_cast<float>(shown));
}

void SniperManager::Damage(float damage) {
  // Hits that land after a loss or a win must not cost a spare life or place a second body.
  if (huntOver) return;
  // A NaN would fail the test for health above zero below and count as a deadly hit, and a
  // negative value would heal. Zero passes and still gives the sound and the flash.
  if (!std::isfinite(damage) || damage < 0) {
    engine::log_warning("Damage ignored: " + std::to_string(damage));
    return;
  }
  kick_recoil(damage);
  play_sound("pain_large");
  playerSniper.playerHealth -= damage;
  if (playerSniper.painflashtexture) {
    playerSniper.painflashtexture->set_active(true);
    start_routine(HidePainflash());
  }
  if (playerSniper.playerHealth > 0) {
    show_health();
    return;
  }
  // Overkill is dropped before the spare life check: 50 health hit for 80 becomes 0, not -30, so
  // the display never shows a negative number.
  playerSniper.playerHealth = 0;
  if (SniperShopManager::SLife.get() >= 1) {
    RetainLife();
  } else {
    // The body is placed from the rig's position before the hunt is ended. OnGameOver then sets
    // huntOver, which turns away further damage.
    place_dead_player();
    OnGameOver();
  }
  show_health();
}

// The first-person rig's recoil camera answers "dorecoil"; the third-person rig
// has none, its controller being switched off with the first-person objects.
void SniperManager::kick_recoil(float damage) {
  const engine::ObjectRef& controller = playerSniper.playercontrollers;
  if (controller && controller->active_in_hierarchy())
    controller->broadcast_message("dorecoil", double(damage * kRecoilShare));
}

engine::Routine SniperManager::HidePainflash() {
  co_await engine::wait_seconds(kPainFlash);
  set_panel(playerSniper.painflashtexture, false);
}

void SniperManager::RetainLife() {
  const int lives = SniperShopManager::SLife.get();
  // Damage has already checked the count, but this method is also bound by name and can be called
  // on its own, so it checks again and the count cannot fall below zero.
  if (lives < 1) return;
  SniperShopManager::SLife = lives - 1;
  playerSniper.playerHealth = kRestoredHealth;
  show_health();
}

// The rig goes at the end of the frame, so the active rig's place is still there.
void SniperManager::place_dead_player() {
  // Without a dead figure to show, the rig is left in place and the camera is not switched.
  if (!playerSniper.Deadplayer) return;
  if (player) scene().remove(*player);
  engine::Vec3 where = transform().position();
  // The manager's own position is only the fallback for when no current player is set.
  if (playerSniper.currentPlayer) where = playerSniper.currentPlayer->transform().position();
  engine::SceneObject& body = engine::clone(*playerSniper.Deadplayer);
  // The body is posed before it is switched on, so it does not become active at the template's own
  // place.
  body.transform().set_position_and_rotation(where, engine::euler_degrees(kDeadPlayerEuler));
  body.set_active(true);
  if (!thirdPersonCam) return;
  thirdPersonCam->set_active(true);
  if (auto* orbit = thirdPersonCam->get_component<engine::OrbitCamera>()) orbit->SetTarget(&body);
}

void SniperManager::OnGameOver() {
  if (SniperManager* m = Instance.get()) m->GameOver();
}

void SniperManager::GameOver() {
  if (huntOver) return;
  // GameOver and LevelWon share this flag, so whichever comes first decides the hunt: a win
  // reported after a death does nothing.
  huntOver = true;
  GameEnd = true;
  start_routine(GameOverC());
  remove_animals(scene());
}

engine::Routine SniperManager::GameOverC() {
  // The body stays in view for 3 seconds, then the menu camera and the transition image take over.
  // At 4.6 seconds the image goes, the game over flags are set and the rewarded advert is
  // requested.
  co_await engine::wait_seconds(3);
  set_panel(thirdPersonCam, false);
  set_panel(menuCamera, true);
  set_panel(transitionImage, true);
  co_await engine::wait_seconds(1.6);
  set_panel(transitionImage, false);
  menu.inHome = false;
  menu.isGameOver = true;
  if (admanager) admanager->ShowRewardedAd();
}

void SniperManager::OnLevelWon() {
  if (SniperManager* m = Instance.get()) m->LevelWon();
}

void SniperManager::LevelWon() {
  if (huntOver) return;
  huntOver = true;
  start_routine(WonLevel());
  ShowInrstitialAd();
  // The rig is only hidden here, whereas a loss removes it.
  set_panel(player, false);
  fire_close(menu.homeMenuAnimator);
  remove_animals(scene());
}

engine::Routine SniperManager::WonLevel() {
  // The won panel and the menu camera wait a second, while the rig and the animals go at once in
  // LevelWon.
  co_await engine::wait_seconds(1);
  menu.inHome = false;
  set_panel(menu.homeMenu, false);
  menu.levelWon = true;
  set_panel(menu.wonLevelPanel, true);
  set_panel(menuCamera, true);
}

void SniperManager::OnRestartButtonClick() {
  play_sound("ButtonPress");
  engine::Engine::current().request_reload();
}

}  // namespace game
