#include "platform/audio/sdl/mixer_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sdl/mixer_library.hpp"
#include "platform/audio/spatial.hpp"

namespace engine::sdl {

namespace {
// The rate the sounds are made at: a faster device would only carry them stretched,
// in twice the memory a chunk.
constexpr int kRate = kSoundRate;
// ~12 ms: a shot is heard at once, and a closing device drains for only two of these.
constexpr int kBufferFrames = 256;
}  // namespace

MixerDevice::MixerDevice(int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  subsystem_ = true;
  if (!mixer_library(&error_)) return;
  if (mixer().OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    error_ = Mix_GetError();
    return;
  }
  open_ = true;
  Uint16 format = 0;
  mixer().QuerySpec(&rate_, &format, &output_channels_);
  // Chunks are made as 16-bit samples; the device was asked for them and may only change
  // its rate and channel count.
  if (format != AUDIO_S16SYS) {
    error_ = "the device does not take 16-bit samples";
    mixer().CloseAudio();
    open_ = false;
    return;
  }
  channels_ = mixer().AllocateChannels(channels);
}

MixerDevice::~MixerDevice() {
  if (open_) {
    mixer().HaltChannel(-1);
    mixer().CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Chunk::Chunk(std::vector<std::int16_t> samples) : samples_(std::move(samples)) {
  chunk_ = mixer().QuickLoad_RAW(reinterpret_cast<Uint8*>(samples_.data()),
                                 static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
}

Chunk::~Chunk() {
  if (chunk_) mixer().FreeChunk(chunk_);
}

Chunk* ChunkCache::get(const std::string& clip, float pitch, const Pcm* pcm,
                       const MixerDevice& device) {
  const int step = std::clamp(static_cast<int>(std::lround(pitch * 20)), 5, 80);
  const std::pair key{clip, step};
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  std::vector<std::int16_t> samples;
  if (step == 20) {
    std::lock_guard lock(mutex_);
    if (auto it = offered_.find(clip); it != offered_.end()) {
      samples = std::move(it->second);
      offered_.erase(it);
    }
  }
  if (samples.empty() && pcm) {
    samples = resample_for_device(*pcm, step / 20.0, device.rate(), device.output_channels());
  } else if (samples.empty()) {
    // The worker keeps no clip's samples but the device's, so other pitches start from those.
    const Chunk* base = step != 20 ? get(clip, 1, nullptr, device) : nullptr;
    if (!base) return nullptr;
    samples =
        resample_for_device(first_channel(base->samples(), device.output_channels(), device.rate()),
                            step / 20.0, device.rate(), device.output_channels());
  }
  auto chunk = std::make_unique<Chunk>(std::move(samples));
  if (!chunk->get()) return nullptr;
  return (chunks_[key] = std::move(chunk)).get();
}

void ChunkCache::offer(const std::string& clip, std::vector<std::int16_t> samples) {
  std::lock_guard lock(mutex_);
  offered_.try_emplace(clip, std::move(samples));
}

}  // namespace engine::sdl
