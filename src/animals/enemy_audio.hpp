#pragma once
// An animal's voice: its scream when it notices the player, its attack and
// death sounds on its own source, and an idle sound every ten seconds.
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class EnemyAudio : public engine::Component {
  ENGINE_COMPONENT(EnemyAudio)
 public:
  static constexpr double kIdleInterval = 10;
  static constexpr float kIdleVolume = 0.9f;

  engine::AudioClipRef scream_Clip;
  engine::AudioClipRef die_Clip;
  std::vector<engine::AudioClipRef> attack_Clips;
  engine::Ref<engine::AudioSource> randomSound;
  std::vector<engine::AudioClipRef> idleClips;

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_start() override;

  void Play_ScreamSound();
  void Play_AttackSound();
  void Play_DeadSound();
  void PlayIdleSound();

 private:
  void play(const engine::AudioClipRef& clip);
  engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace game
