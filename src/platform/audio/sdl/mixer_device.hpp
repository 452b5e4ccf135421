#pragma once
// The opened sound device and the chunks made for it. Owners only: each frees
// what it holds, the device last.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/synth.hpp"

namespace engine::sdl {

class MixerDevice {
 public:
  MixerDevice(int channels);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  bool ok() const { return open_; }
  const std::string& error() const { return error_; }
  int rate() const { return rate_; }
  int output_channels() const { return output_channels_; }
  int channels() const { return channels_; }

 private:
  bool subsystem_ = false, open_ = false;
  std::string error_;
  int rate_ = 0, output_channels_ = 0, channels_ = 0;
};

// One clip at one pitch, in the device's format. The chunk points into samples.
class Chunk {
 public:
  explicit Chunk(std::vector<std::int16_t> samples);
  ~Chunk();
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  Mix_Chunk* get() const { return chunk_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::vector<std::int16_t> samples_;
  Mix_Chunk* chunk_ = nullptr;
};

// Chunks by clip and pitch; pitch is rounded to a twentieth so slow motion
// reuses a handful of them.
class ChunkCache {
 public:
  // The chunk when its samples are at hand: made before, offered, or made now
  // from pcm or, at another pitch, from the clip's chunk at pitch 1 (null when
  // there is neither yet).
  Chunk* get(const std::string& clip, float pitch, const Pcm* pcm, const MixerDevice& device);
  // Samples in the device's format at pitch 1, made on another thread.
  void offer(const std::string& clip, std::vector<std::int16_t> samples);

 private:
  std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> chunks_;
  std::mutex mutex_;  // guards offered_
  std::map<std::string, std::vector<std::int16_t>> offered_;
};

}  // namespace engine::sdl
