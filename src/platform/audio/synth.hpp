#pragma once
// Turns a sound recipe into mono 16-bit samples. The same recipe gives the same
// samples on every run: noise and jitter come from the recipe's seed.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/sound_recipe.hpp"

namespace engine {

struct Pcm {
  int rate = kSoundRate;
  std::vector<std::int16_t> samples;  // mono
  double length() const { return rate > 0 ? double(samples.size()) / rate : 0; }
};

// stopped, when given, is asked now and then; once it says yes the result is
// empty, so a worker thread can be ended without waiting out a long clip.
using Stopped = std::function<bool()>;
Pcm synthesise(const SoundRecipe& recipe, const Stopped& stopped = {});

}  // namespace engine
