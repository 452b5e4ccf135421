/*
 * Plays scream, attack and death clips through the object's own AudioSource, and idle clips at the
 * animal's position instead, so an idle sound does not replace the clip on that source. The idle
 * sounds are a chain of delayed calls: on_start arms the first, and each call arms the next.
 */
#include "animals/enemy_audio.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

namespace {

// One clip drawn uniformly; none from an empty list.
const engine::AudioClipRef* pick(const std::vector<engine::AudioClipRef>& clips) {
  if (clips.empty()) return nullptr;
  // Points into the caller's list, so it is valid only while that list is unchanged.
  return &clips[static_cast<std::size_t>(
      engine::Random::instance().range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void EnemyAudio::describe(engine::ClassBuilder& b) {
  // invoke finds the method by this name, so the string must match the ones used below.
  b.on("PlayIdleSound", &EnemyAudio::PlayIdleSound);
}

void EnemyAudio::fields(engine::Fields& f) {
  f("scream_Clip", scream_Clip)("die_Clip", die_Clip)("attack_Clips", attack_Clips);
  f("randomSound", randomSound)("idleClips", idleClips);
}

void EnemyAudio::on_created() {
  audioSource = object().get_component<engine::AudioSource>();
  randomSound = audioSource;
}

void EnemyAudio::on_start() { invoke("PlayIdleSound", kIdleInterval); }

void EnemyAudio::play(const engine::AudioClipRef& clip) {
  if (!audioSource || clip.empty()) return;
  // All voices share one source, so a new clip takes the place of the previous one.
  audioSource->clip = clip;
  audioSource->play();
}

void EnemyAudio::Play_ScreamSound() { play(scream_Clip); }

void EnemyAudio::Play_AttackSound() {
  if (const engine::AudioClipRef* c = pick(attack_Clips)) play(*c);
}

void EnemyAudio::Play_DeadSound() { play(die_Clip); }

void EnemyAudio::PlayIdleSound() {
  // The chain lasts as long as the component; a pooled copy waiting switched
  // off stays silent.
  if (is_active_and_enabled())
    if (const engine::AudioClipRef* c = pick(idleClips); c && !c->empty())
      engine::play_clip_at_point(c->name, transform().position(), kIdleVolume);
  // Outside the checks above, so a silent turn does not end the chain: calls fall about 10, 20 and
  // 30 seconds after the start.
  invoke("PlayIdleSound", kIdleInterval);
}

ENGINE_REGISTER_COMPONENT(EnemyAudio);

}  // namespace game
