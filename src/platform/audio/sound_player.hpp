#pragma once
// The sound player: effects and music by name ("ButtonPress", "Powerup1", "Beep",
// "pain_large", "Intro", "Day Ambience"). Effects overlap; one music clip plays
// at a time, looping, and a new one replaces it.
#include <string>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/service.hpp"

namespace engine {

class SoundPlayer : public Service {
 public:
  void play_sound(const std::string& name, float volume = 1);
  void play_music(const std::string& name, bool loop = true);
  void stop_music();
  // The music clip playing, empty when none.
  std::string current_music() const;

  float effects_volume = 1;
  float music_volume = 1;

 private:
  std::string music_;
  VoiceId music_voice_ = 0;
};

// Short forms.
SoundPlayer& sound_player();
inline void play_sound(const std::string& name) { sound_player().play_sound(name); }
inline void play_music(const std::string& name) { sound_player().play_music(name); }

}  // namespace engine
