#pragma once
// A backend that comes up on a worker thread. Opening a sound device can take a
// tenth of a second, longer still when there is none, and the first frame should
// not wait for it. Until the backend is up, the voices are kept and then handed
// over as they stand: a stopped one is gone, a paused one starts paused.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/audio/audio_backend.hpp"

namespace engine {

class OpeningAudioBackend : public AudioBackend {
 public:
  // open runs on the worker and must not log; ready runs on the caller's thread
  // with what open made (null if it threw) and gives the backend to use.
  using Open = std::function<std::unique_ptr<AudioBackend>()>;
  using Ready = std::function<std::unique_ptr<AudioBackend>(std::unique_ptr<AudioBackend>)>;
  OpeningAudioBackend(Open open, Ready ready);
  ~OpeningAudioBackend() override;

  void start(VoiceId id, const Voice& voice) override;
  void stop(VoiceId id) override;
  void set_paused(VoiceId id, bool paused) override;
  void update(VoiceId id, const Voice& voice) override;
  void set_listener(const Vec3& position, const Quat& rotation) override;
  void set_master_gain(float gain) override;

  // The backend in use once it is up (checked on every call), else null.
  AudioBackend* opened();
  // Blocks until the worker is done and hands the voices over.
  AudioBackend& wait_until_open();

 private:
  AudioBackend* take_over();

  std::future<std::unique_ptr<AudioBackend>> opening_;
  Ready ready_;
  std::unique_ptr<AudioBackend> inner_;
  std::map<VoiceId, Voice> voices_;
  std::set<VoiceId> paused_;
  std::optional<std::pair<Vec3, Quat>> listener_;
  std::optional<float> gain_;
};

}  // namespace engine
