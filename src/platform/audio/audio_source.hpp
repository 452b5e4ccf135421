#pragma once
// A sound source on an object: one clip it plays (looping or not), and
// one-shots layered on top. Playing time runs on unscaled time times the pitch.
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioClipRef clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0;  // 0: heard alike everywhere; 1: placed at the object
  float minDistance = 1;
  float maxDistance = 500;

  void fields(Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_disable() override;

  void play();  // from the start
  void pause();
  void unpause();
  void stop();  // the clip and the one-shots
  // True while the clip or any one-shot still plays (a paused clip is not playing).
  bool is_playing() const;
  double time() const { return time_; }
  void play_one_shot(const AudioClipRef& clip, float volume_scale = 1);

  // Called by the audio service each frame.
  void advance(double dt);

 private:
  struct Shot {
    VoiceId id;
    double left;
  };
  Voice voice(SoundKind kind, const std::string& clip_name, float volume_scale) const;
  VoiceId voice_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  std::vector<Shot> shots_;
};

}  // namespace engine
