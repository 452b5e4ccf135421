#pragma once
// The audio service: the clips, the mixers, the backend, the sources that play
// and the sounds started without a source (one-shots at a point, effects, music).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

namespace engine {

class AudioSource;
class AudioListener;

class Audio : public Service {
 public:
  Audio();
  void on_advance(double dt) override;
  // Sounds stop while the application is in the background.
  void on_app_pause(bool paused) override { set_paused(paused); }

  AudioClips& clips() { return clips_; }
  AudioMixer& mixer(std::string_view name = "Master");
  AudioMixer* find_mixer(std::string_view name);

  // Headless runs keep the null backend; the window installs the device one.
  void set_backend(std::unique_ptr<AudioBackend> backend);
  // The installed backend, the null one left in its place: for closing it elsewhere.
  std::unique_ptr<AudioBackend> take_backend();
  AudioBackend& backend() { return *backend_; }
  // The null backend's record, when it is the one installed (else null).
  NullAudioBackend* recorder();

  // The listener's overall volume, 0..1, and a pause of every sound.
  float listener_volume = 1;
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  // The first enabled listener on an active object, in creation order.
  AudioListener* listener() const;
  // Listeners come and go by these, so finding one never walks the scene.
  void add_listener(AudioListener& l);
  void remove_listener(AudioListener& l);

  // A sound at a world position, heard in full 3D, gone when it ends.
  VoiceId play_at_point(const std::string& clip, const Vec3& position, float volume = 1);
  // A sound not tied to the scene: a sound player effect or music.
  VoiceId play_free(const std::string& clip, SoundKind kind, float volume, bool loop);
  void stop_free(VoiceId id);
  bool free_playing(VoiceId id) const;

  VoiceId next_voice_id() { return ++last_id_; }
  void add_source(AudioSource& s);
  void remove_source(AudioSource& s);

 private:
  struct FreeVoice {
    double left;  // seconds; negative loops until stopped
  };
  void apply_gain();
  std::vector<Ref<AudioListener>> listeners_;
  std::unique_ptr<AudioBackend> backend_;
  AudioClips clips_;
  std::map<std::string, AudioMixer, std::less<>> mixers_;
  std::vector<Ref<AudioSource>> sources_;
  std::map<VoiceId, FreeVoice> free_;
  VoiceId last_id_ = 0;
  bool paused_ = false;
};

// Short form; created on first use.
Audio& audio();

// One-shot at a world point, heard in full 3D.
inline void play_clip_at_point(const std::string& clip, const Vec3& position, float volume = 1) {
  audio().play_at_point(clip, position, volume);
}

}  // namespace engine
