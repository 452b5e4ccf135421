#pragma once
// Sound clips by name. Clips are synthesised at start-up and registered here; a
// clip field in scene data is written as the clip's name.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.hpp"

namespace engine {

struct AudioClip {
  std::string name;
  double length = 0;  // seconds
  int frequency = 44100;
  int channels = 1;
  std::vector<float> samples;  // optional: the null backend needs none
};

class AudioClips {
 public:
  void add(AudioClip clip);
  // Only the length is known: enough to run headless.
  void add(std::string name, double length);
  const AudioClip* find(std::string_view name) const;
  // Seconds; an unknown clip lasts 0 and writes one warning per name.
  double length(std::string_view name) const;
  void clear() { clips_.clear(); }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
  mutable std::map<std::string, bool, std::less<>> warned_;
};

struct AudioClipRef {
  std::string name;
  bool empty() const { return name.empty(); }
  double length() const;  // from the engine's clips
  friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;
};

template <>
struct Codec<AudioClipRef> {
  static void read(const Json& j, AudioClipRef& v, const RefContext&) {
    if (j.is_null()) {
      v.name.clear();
    } else if (j.is_string()) {
      v.name = j.get<std::string>();
    } else {
      throw FieldError({}, "expected a clip name");
    }
  }
  static Json write(const AudioClipRef& v, const RefContext&) {
    return v.name.empty() ? Json(nullptr) : Json(v.name);
  }
};

}  // namespace engine
