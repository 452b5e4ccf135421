#pragma once
// The game's sounds by clip name: their recipes, and their samples once made.
// Headless runs only need the lengths; a device backend has the samples made,
// on a worker thread so that start-up does not wait, and keeps them in its own form.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/sound_recipe.hpp"
#include "platform/audio/synth.hpp"

namespace engine {

class SoundBank {
 public:
  SoundBank() = default;
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Every *.json of the folder, in name order. A bad file is logged with its
  // field and left out, so one broken sound does not stop the game.
  void load_folder(const std::filesystem::path& folder);
  void add(SoundRecipe recipe);  // replaces one of the same name
  const SoundRecipe* recipe(std::string_view name) const;
  std::vector<std::string> names() const;

  // The clips' lengths, for the audio model.
  void register_clips(AudioClips& clips) const;

  // Synthesises on the first call and keeps the result; null for an unknown name
  // and for a synthesis stopped on the way (nothing is kept then).
  // Safe from any thread once loading is over.
  std::shared_ptr<const Pcm> pcm(std::string_view name, const Stopped& stopped = {});
  // Synthesises now and keeps nothing, for a backend that keeps the samples in its
  // own form; empty as pcm() gives null. Safe from any thread once loading is over.
  std::optional<Pcm> make(std::string_view name, const Stopped& stopped = {}) const;
  // The samples if already made, else null; never waits.
  std::shared_ptr<const Pcm> ready_pcm(std::string_view name) const;

 private:
  std::map<std::string, SoundRecipe, std::less<>> recipes_;
  mutable std::mutex mutex_;  // guards pcm_
  std::map<std::string, std::shared_ptr<const Pcm>, std::less<>> pcm_;
};

// Loads the sounds of folder into a bank and tells the audio service their
// lengths. The bank stays reachable through loaded_sounds() for a backend.
std::shared_ptr<SoundBank> load_sounds(const std::filesystem::path& folder);
std::shared_ptr<SoundBank> loaded_sounds();  // empty when none were loaded

}  // namespace engine
