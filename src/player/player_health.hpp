#pragma once
// The player rig's own health: takes the hub's health events, shows the health
// on a label and a slider whose fill picture follows the health band, flashes
// the hurt overlays and plays the hurt sound, and when the health runs out
// spends a stored spare life or ends the game.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/kept_component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/picture.hpp"
#include "player/player_master.hpp"

namespace engine {
class Animation;
class AudioSource;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class Player_Health : public engine::Component {
  ENGINE_COMPONENT(Player_Health)
 public:
  static constexpr std::int32_t kFullHealth = 100;

  std::int32_t playerHealth = kFullHealth;
  engine::Ref<engine::Text> healthText;
  std::vector<engine::ObjectRef> hurtEffect;
  engine::AudioClipRef hurt_Clip;
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<engine::Image> fillImage;
  engine::Picture maxHealthColor, midHealthColor, minHealthColor;

  void DeductHealth(std::int32_t healthChange);
  void IncreaseHealth(std::int32_t healthChange);
  // Spends one stored spare life and restores the health; nothing without one.
  void RetainLife();
  void SetUI();
  void Play_HurtSound();
  void Play_HurtEfect();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_enable() override;
  void on_disable() override;
  void on_update() override;

 private:
  engine::Routine HideHurtEffects();
  void show_hurt_effects(bool on);
  void follow_health_band();

  engine::Ref<Player_Master> player_Master;
  engine::Ref<engine::AudioSource> audioSource;
  // Kept to unsubscribe from the hub that was subscribed to, even if it goes.
  engine::Ref<Player_Master> subscribed_;
  engine::KeptComponent<engine::Animation> pulse_;
};

}  // namespace game
