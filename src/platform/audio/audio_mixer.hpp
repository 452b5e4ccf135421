#pragma once
// A mixer with exposed float parameters. Every mixer exposes "volume", the master
// attenuation in decibels from -80 (silence) to 0 (unchanged); the mixer clamps a
// value outside that range to its nearer end and ignores one that is not a number.
#include <map>
#include <string>
#include <string_view>

#include "platform/data/fields.hpp"

namespace engine {

class AudioMixer {
 public:
  static constexpr const char* kVolume = "volume";
  static constexpr float kSilentDb = -80;
  static constexpr float kFullDb = 0;
  explicit AudioMixer(std::string name = "Master");
  const std::string& name() const { return name_; }

  void expose(std::string parameter, float value) { params_[std::move(parameter)] = value; }
  // False (and nothing set) when the parameter is not exposed, or "volume" is given NaN.
  bool set_float(std::string_view parameter, float value);
  bool get_float(std::string_view parameter, float& value) const;
  // The linear gain of the "volume" parameter.
  float gain() const;

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> params_;
};

// A mixer field is written as the mixer's name ("Master").
struct AudioMixerRef {
  std::string name = "Master";
  AudioMixer* get() const;  // the engine's mixer of that name, or null
  AudioMixer* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

template <>
struct Codec<AudioMixerRef> {
  static void read(const Json& j, AudioMixerRef& v, const RefContext&) {
    if (!j.is_string()) throw FieldError({}, "expected a mixer name");
    v.name = j.get<std::string>();
  }
  static Json write(const AudioMixerRef& v, const RefContext&) { return v.name; }
};

}  // namespace engine
