#pragma once
// Where sounds go. The audio service decides what plays and for how long; a
// backend only makes it heard. The null backend records what started, for tests
// and scenario probes; the device backend comes with the window.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

enum class SoundKind { Source, OneShot, AtPoint, Effect, Music };
std::string_view sound_kind_name(SoundKind kind);

using VoiceId = unsigned;

struct Voice {
  std::string clip;
  SoundKind kind = SoundKind::Source;
  float volume = 1;  // before the listener and the mixer
  float pitch = 1;
  bool loop = false;
  bool spatial = false;
  Vec3 position{0};
  double started_at = 0;  // game time
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void start(VoiceId id, const Voice& voice) = 0;
  virtual void stop(VoiceId id) = 0;
  virtual void set_paused(VoiceId id, bool paused) = 0;
  // Volume, pitch or position of a playing voice changed.
  virtual void update(VoiceId id, const Voice& voice) = 0;
  // The listener's pose and the overall gain (listener volume × mixer "volume").
  virtual void set_listener(const Vec3& position, const Quat& rotation) = 0;
  virtual void set_master_gain(float gain) = 0;
};

// What played: clip name, kind and game time, in start order.
struct PlayRecord {
  std::string clip;
  SoundKind kind;
  double time;
  float volume;
  Vec3 position;
};

class NullAudioBackend : public AudioBackend {
 public:
  void start(VoiceId, const Voice& v) override {
    played_.push_back({v.clip, v.kind, v.started_at, v.volume, v.position});
  }
  void stop(VoiceId) override {}
  void set_paused(VoiceId, bool) override {}
  void update(VoiceId, const Voice&) override {}
  void set_listener(const Vec3& position, const Quat&) override { listener_ = position; }
  void set_master_gain(float gain) override { gain_ = gain; }

  const std::vector<PlayRecord>& played() const { return played_; }
  // Everything since the last call ("sounds played since the last probe").
  std::vector<PlayRecord> take_played() { return std::exchange(played_, {}); }
  float master_gain() const { return gain_; }
  const Vec3& listener_position() const { return listener_; }

 private:
  std::vector<PlayRecord> played_;
  float gain_ = 1;
  Vec3 listener_{0};
};

}  // namespace engine
