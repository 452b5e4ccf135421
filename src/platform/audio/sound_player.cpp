/*
 * Hands clip names to the audio service with the player's volumes applied, and remembers the voice
 * and name of the latest music so that it can be replaced, stopped or asked about.
 */
#include "platform/audio/sound_player.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"

namespace engine {

SoundPlayer& sound_player() { return Engine::current().service<SoundPlayer>(); }

void SoundPlayer::play_sound(const std::string& name, float volume) {
  audio().play_free(name, SoundKind::Effect, volume * effects_volume, false);
}

void SoundPlayer::play_music(const std::string& name, bool loop) {
  Audio& a = audio();
  // The same music asked for again goes on rather than starting over.
  if (name == music_ && a.free_playing(music_voice_)) return;
  a.stop_free(music_voice_);
  music_ = name;
  music_voice_ = a.play_free(name, SoundKind::Music, music_volume, loop);
}

void SoundPlayer::stop_music() {
  audio().stop_free(music_voice_);
  music_.clear();
}

// music_ keeps its name after a clip ends by itself, so the voice decides whether it still counts.
std::string SoundPlayer::current_music() const {
  return Engine::exists() && audio().free_playing(music_voice_) ? music_ : std::string();
}

}  // namespace engine
