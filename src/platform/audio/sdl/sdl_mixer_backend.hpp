#pragma once
// The audio backend of the window: every voice on a mixer channel, its samples
// from the sound bank. A voice whose samples are still being made waits and
// starts as soon as they are ready (a one-shot gives up after a moment).
#include <SDL_thread.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/opening_audio_backend.hpp"
#include "platform/audio/sdl/mixer_device.hpp"
#include "platform/audio/sound_bank.hpp"

namespace engine::sdl {

class SdlMixerBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  explicit SdlMixerBackend(std::shared_ptr<SoundBank> bank);
  ~SdlMixerBackend() override;

  // False, with the device's complaint, when no sound device could be opened.
  bool ok() const { return device_.ok(); }
  const std::string& error() const { return device_.error(); }

  void start(VoiceId id, const Voice& voice) override;
  void stop(VoiceId id) override;
  void set_paused(VoiceId id, bool paused) override;
  // Volume and position follow a playing voice; a pitch change waits for its next start.
  void update(VoiceId id, const Voice& voice) override;
  void set_listener(const Vec3& position, const Quat& rotation) override;
  void set_master_gain(float gain) override;

  // Makes every clip ready for the device on a worker thread, the ones named first first.
  void prepare_in_background(std::vector<std::string> first = {});
  void finish_preparing() {
    if (worker_.joinable()) worker_.join();
  }

  // Whether the voice is on a channel now (paused counts), or waits for its samples.
  bool playing(VoiceId id) const;
  bool waiting(VoiceId id) const { return waiting_.contains(id); }

 private:
  struct Playing {
    Voice voice;
    int channel;
  };
  struct Waiting {
    Voice voice;
    std::uint64_t since;  // SDL ticks
    bool paused = false;
  };
  Chunk* chunk(const Voice& voice);
  void play(VoiceId id, const Voice& voice, Chunk& chunk, bool paused);
  void apply(const Playing& p) const;
  void start_ready();
  bool owns(VoiceId id, int channel) const;

  MixerDevice device_;  // first: closed after the chunks are freed
  std::shared_ptr<SoundBank> bank_;
  ChunkCache chunks_;
  std::map<VoiceId, Playing> playing_;
  std::map<VoiceId, Waiting> waiting_;
  std::vector<VoiceId> owner_;  // by channel; a finished channel keeps its last owner
  Vec3 listener_{0};
  Quat listener_rotation_{1, 0, 0, 0};
  int master_volume_ = -1;
  bool warned_full_ = false;
  std::jthread worker_;  // last: stopped and joined before what it uses goes
};

// Frees a backend on a thread of SDL's own: a device drains for two of its buffers
// as it closes, which the caller need not wait for. Waits for that thread when it
// goes, so keep it only while the SDL it was opened with is still up.
class BackgroundClose {
 public:
  explicit BackgroundClose(std::unique_ptr<AudioBackend> backend);
  ~BackgroundClose();
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;

 private:
  std::unique_ptr<AudioBackend> backend_;
  SDL_Thread* thread_ = nullptr;
};

// The device backend, or the null one with one warning when there is no device.
// Starts making every sound in the background, the clips named in first first.
std::unique_ptr<AudioBackend> open_device_audio(std::shared_ptr<SoundBank> bank,
                                                std::vector<std::string> first = {});
// The same, opened on a worker thread so that nothing waits for the device. Given
// sdl_up, the worker touches SDL only once it says true (SDL starts one subsystem at
// a time), and opens nothing on false.
std::unique_ptr<OpeningAudioBackend> open_device_audio_in_background(
    std::shared_ptr<SoundBank> bank, std::vector<std::string> first = {},
    std::shared_future<bool> sdl_up = {});

}  // namespace engine::sdl
