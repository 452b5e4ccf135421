/*
 * Holds named parameters, settable only once exposed, and turns the volume from decibels into a
 * linear gain.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.hpp"

namespace engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) { expose(kVolume, 0); }

bool AudioMixer::set_float(std::string_view parameter, float value) {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  if (it->first == kVolume) {
    // std::clamp would let NaN through, and it would then reach the gain.
    if (std::isnan(value)) return false;
    value = std::clamp(value, kSilentDb, kFullDb);
  }
  it->second = value;
  return true;
}

bool AudioMixer::get_float(std::string_view parameter, float& value) const {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  value = it->second;
  return true;
}

float AudioMixer::gain() const {
  float db = 0;
  get_float(kVolume, db);
  // -20 dB gives 0.1; -80 gives exactly 0 instead of 0.0001.
  return db <= kSilentDb ? 0.f : std::pow(10.f, db / 20.f);
}

AudioMixer* AudioMixerRef::get() const { return audio().find_mixer(name); }

}  // namespace engine
