/*
 * Opens the real backend on another thread and meanwhile records calls as the state they lead to,
 * not as a list to replay. Each call first asks opened, which polls without blocking. The call
 * that first finds the result ready hands the recorded state over and is then forwarded itself;
 * later calls go straight through.
 */
#include "platform/audio/opening_audio_backend.hpp"

#include <chrono>

namespace engine {

OpeningAudioBackend::OpeningAudioBackend(Open open, Ready ready)
    : opening_(std::async(std::launch::async,
                          [open = std::move(open)]() -> std::unique_ptr<AudioBackend> {
                            // An exception left in the future would be rethrown by get() in
                            // take_over, out of whichever audio call came first.
                            try {
                              return open();
                            } catch (...) {
                              return nullptr;
                            }
                          })),
      ready_(std::move(ready)) {}

// The worker is waited for, so nothing it made outlives what it used.
OpeningAudioBackend::~OpeningAudioBackend() {
  if (opening_.valid()) opening_.wait();
}

AudioBackend* OpeningAudioBackend::take_over() {
  // get() empties the future, so this may run only once; the fallback below leaves inner_
  // non-null, which keeps callers from coming here again.
  inner_ = ready_(opening_.get());
  if (!inner_) inner_ = std::make_unique<NullAudioBackend>();
  // Gain and listener go in before the voices, so the first sound already starts with them.
  if (gain_) inner_->set_master_gain(*gain_);
  if (listener_) inner_->set_listener(listener_->first, listener_->second);
  for (const auto& [id, voice] : voices_) {
    inner_->start(id, voice);
    if (paused_.contains(id)) inner_->set_paused(id, true);
  }
  voices_.clear();
  paused_.clear();
  return inner_.get();
}

AudioBackend* OpeningAudioBackend::opened() {
  if (inner_) return inner_.get();
  if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
  return take_over();
}

AudioBackend& OpeningAudioBackend::wait_until_open() {
  if (!inner_) {
    opening_.wait();
    take_over();
  }
  return *inner_;
}

void OpeningAudioBackend::start(VoiceId id, const Voice& voice) {
  if (AudioBackend* b = opened()) return b->start(id, voice);
  voices_[id] = voice;
  // A start under an id that was paused begins unpaused.
  paused_.erase(id);
}

void OpeningAudioBackend::stop(VoiceId id) {
  if (AudioBackend* b = opened()) return b->stop(id);
  voices_.erase(id);
  paused_.erase(id);
}

void OpeningAudioBackend::set_paused(VoiceId id, bool paused) {
  if (AudioBackend* b = opened()) return b->set_paused(id, paused);
  if (!voices_.contains(id)) return;
  if (paused) {
    paused_.insert(id);
  } else {
    paused_.erase(id);
  }
}

void OpeningAudioBackend::update(VoiceId id, const Voice& voice) {
  if (AudioBackend* b = opened()) return b->update(id, voice);
  // An unknown id is ignored, so a late update cannot bring back a stopped voice.
  if (auto it = voices_.find(id); it != voices_.end()) it->second = voice;
}

void OpeningAudioBackend::set_listener(const Vec3& position, const Quat& rotation) {
  if (AudioBackend* b = opened()) return b->set_listener(position, rotation);
  listener_ = {position, rotation};
}

void OpeningAudioBackend::set_master_gain(float gain) {
  if (AudioBackend* b = opened()) return b->set_master_gain(gain);
  gain_ = gain;
}

}  // namespace engine
