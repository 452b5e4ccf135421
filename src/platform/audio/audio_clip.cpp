/*
 * Stores clips under their names and answers length queries, warning once for each unknown name.
 */
#include "platform/audio/audio_clip.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"

namespace engine {

void AudioClips::add(AudioClip clip) {
  // The key is a copy, so the stored clip keeps its own name; adding a name again replaces the
  // earlier clip.
  std::string name = clip.name;
  clips_[std::move(name)] = std::move(clip);
}

void AudioClips::add(std::string name, double length) {
  AudioClip c;
  c.name = std::move(name);
  c.length = length;
  add(std::move(c));
}

const AudioClip* AudioClips::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

double AudioClips::length(std::string_view name) const {
  if (const AudioClip* c = find(name)) return c->length;
  // clear() leaves warned_ alone, so a name stays quiet afterwards.
  if (!warned_.contains(name)) {
    warned_[std::string(name)] = true;
    log_warning("Sound clip '" + std::string(name) + "' does not exist");
  }
  return 0;
}

double AudioClipRef::length() const { return name.empty() ? 0 : audio().clips().length(name); }

}  // namespace engine
