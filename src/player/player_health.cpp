/*
 * Tracks the player's health and shows it as a number, a slider, a fill picture and a hurt flash.
 * While enabled it listens to two events of Player_Master, and the same handlers can be called by
 * name from scene actions. Running out of health spends a spare life and refills, or ends the game
 * when none is left. Hits and heals push the number through SetUI, while the fill picture and its
 * pulse are chosen each frame from the current health.
 */
#include "player/player_health.hpp"

#include <algorithm>

#include "economy/sniper_shop_manager.hpp"
#include "game/sniper_manager.hpp"
#include "platform/anim/animation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/numeric.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

namespace {

constexpr double kHurtFlash = 1;
constexpr const char* kPulseClip = "fill";
constexpr std::int32_t kHighBand = 60;
constexpr std::int32_t kLowBand = 30;

// A negative change counts as none; sums stop at the ends of the range.
std::int32_t deducted(std::int32_t health, std::int32_t change) {
  return engine::saturating_sub(health, std::max<std::int32_t>(0, change));
}
std::int32_t increased(std::int32_t health, std::int32_t change) {
  return engine::saturating_add(health, std::max<std::int32_t>(0, change));
}

}  // namespace

void Player_Health::describe(engine::ClassBuilder& b) {
  // These strings are what scene data names in its actions, so renaming one breaks the bindings
  // that use it.
  b.on("DeductHealth", &Player_Health::DeductHealth)
      .on("IncreaseHealth", &Player_Health::IncreaseHealth)
      .on("RetainLife", &Player_Health::RetainLife);
}

void Player_Health::fields(engine::Fields& f) {
  f("playerHealth", playerHealth)("healthText", healthText)("hurtEffect", hurtEffect);
  f("hurt_Clip", hurt_Clip)("healthSlider", healthSlider)("fillImage", fillImage);
  f("maxHealthColor", maxHealthColor)("midHealthColor", midHealthColor);
  f("minHealthColor", minHealthColor);
}

void Player_Health::on_enable() {
  // Hides the hurt pictures whatever state they were left in.
  show_hurt_effects(false);
  if (healthSlider) {
    // The scene's fill stays when the slider has no such child.
    if (engine::SceneObject* fill = healthSlider->object().find("Fill Area/Fill"))
      if (auto* image = fill->get_component<engine::Image>()) fillImage = image;
    healthSlider->set_value(static_cast<float>(playerHealth));
  }
  audioSource = object().get_component<engine::AudioSource>();
  player_Master = object().get_component<Player_Master>();
  SetUI();
  // Without a master on the same object, health changes only through direct or named calls.
  if (player_Master) {
    player_Master->EventPlayerHealthDeduction.add(*this, &Player_Health::DeductHealth);
    player_Master->EventPlayerHealthInrease.add(*this, &Player_Health::IncreaseHealth);
    // Remembers which master was subscribed to, so on_disable unsubscribes from that one even if
    // player_Master is reassigned.
    subscribed_ = player_Master;
  }
}

void Player_Health::on_disable() {
  if (!subscribed_) return;
  subscribed_->EventPlayerHealthDeduction.remove(*this, &Player_Health::DeductHealth);
  subscribed_->EventPlayerHealthInrease.remove(*this, &Player_Health::IncreaseHealth);
  subscribed_ = nullptr;
}

void Player_Health::DeductHealth(std::int32_t healthChange) {
  // A hit at zero health skips the sound and flash but still goes through the life check below.
  if (playerHealth > 0) {
    playerHealth = deducted(playerHealth, healthChange);
    Play_HurtSound();
    Play_HurtEfect();
    if (playerHealth > 0) {
      SetUI();
      return;
    }
  }
  // Removes any overshoot: health 30 with a hit of 50 is -20 here and becomes 0. With two lives
  // left, RetainLife then leaves one and full health.
  playerHealth = 0;
  if (SniperShopManager::SLife.get() <= 0) {
    SniperManager::OnGameOver();
  } else {
    RetainLife();
  }
  // Comes after the life check, so a refill shows at once and zero is not shown in between.
  SetUI();
}

void Player_Health::IncreaseHealth(std::int32_t healthChange) {
  // The sum saturates before the cap, so a huge heal ends at full health instead of wrapping
  // round.
  playerHealth = std::min(increased(playerHealth, healthChange), kFullHealth);
  SetUI();
}

void Player_Health::RetainLife() {
  const int lives = SniperShopManager::SLife.get();
  // With no life to spend, neither the count nor the health changes.
  if (lives < 1) return;
  SniperShopManager::SLife = lives - 1;
  playerHealth = kFullHealth;
}

void Player_Health::SetUI() {
  if (healthText) healthText->text = std::to_string(playerHealth);
  if (healthSlider) healthSlider->set_value(static_cast<float>(playerHealth));
}

void Player_Health::Play_HurtSound() {
  if (!audioSource) return;
  // The clip is set on each hit, as the source may have been given another one since.
  audioSource->clip = hurt_Clip;
  audioSource->play();
}

void Player_Health::Play_HurtEfect() {
  show_hurt_effects(true);
  // The hiding runs as a routine, so the hit itself returns at once and the pictures go after
  // kHurtFlash seconds.
  start_routine(HideHurtEffects());
}

engine::Routine Player_Health::HideHurtEffects() {
  co_await engine::wait_seconds(kHurtFlash);
  show_hurt_effects(false);
}

void Player_Health::show_hurt_effects(bool on) {
  for (const engine::ObjectRef& o : hurtEffect)
    if (o) o->set_active(on);
}

// Checked each frame, so a change that bypasses SetUI, such as RetainLife called by name, still
// updates the picture.
void Player_Health::on_update() { follow_health_band(); }

// At exactly 30 and 60 no picture is set; the pulse runs only below 30.
void Player_Health::follow_health_band() {
  if (!fillImage) return;
  // The previous picture stays on a boundary: falling from 70 to 60 keeps the one for high health,
  // and 59 switches to the middle one.
  if (playerHealth > kHighBand) {
    fillImage->sprite = maxHealthColor;
  } else if (playerHealth > kLowBand && playerHealth < kHighBand) {
    fillImage->sprite = midHealthColor;
  } else if (playerHealth < kLowBand) {
    fillImage->sprite = minHealthColor;
  }
  auto* pulse = pulse_.get(object());
  // The pulse is optional: without it or its clip, only the picture changes.
  if (!pulse || !pulse->has_clip(kPulseClip)) return;
  if (playerHealth < kLowBand) {
    // Started only when not already playing, so the clip is not asked to begin again every frame.
    if (!pulse->is_playing(kPulseClip)) pulse->play(kPulseClip);
  } else if (pulse->is_playing(kPulseClip)) {
    pulse->stop(kPulseClip);
  }
}

ENGINE_REGISTER_COMPONENT(Player_Health);

}  // namespace game
