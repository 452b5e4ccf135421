/*
 * Holds sound recipes by name and synthesises samples from them when asked. load_sounds fills a
 * bank from a folder, registers each clip's length with the audio service and leaves the bank in
 * an engine service for loaded_sounds to find. The mutex guards the finished samples but not the
 * recipes, so recipes have to be added before other threads start making sounds.
 */
#include "platform/audio/sound_bank.hpp"

#include <algorithm>

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

namespace engine {

namespace {

// Keeps the engine's bank for the backend that the window installs later.
struct LoadedSounds : Service {
  std::shared_ptr<SoundBank> bank;
};

}  // namespace

void SoundBank::load_folder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    log_warning("No sounds: " + folder.string() + " cannot be read");
    return;
  }
  // Directory order is unspecified; sorted, the same file wins every time when two recipes share a
  // name, as the later add replaces the earlier.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // A recipe that fails to load is logged and skipped, and the rest still load.
    try {
      add(read_sound_recipe(file));
    } catch (const LoadError& e) {
      log_error(e.what());
    }
  }
}

void SoundBank::add(SoundRecipe recipe) {
  // Copied first, because the recipe that holds the name is moved from below.
  std::string name = recipe.name;
  {
    std::lock_guard lock(mutex_);
    // Samples of a replaced recipe are dropped so that pcm makes new ones; holders of the old
    // pointer keep theirs alive.
    pcm_.erase(name);
  }
  recipes_.insert_or_assign(std::move(name), std::move(recipe));
}

const SoundRecipe* SoundBank::recipe(std::string_view name) const {
  auto it = recipes_.find(name);
  return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> out;
  for (const auto& [name, r] : recipes_) out.push_back(name);
  return out;
}

void SoundBank::register_clips(AudioClips& clips) const {
  for (const auto& [name, r] : recipes_) clips.add(name, r.length);
}

std::shared_ptr<const Pcm> SoundBank::pcm(std::string_view name, const Stopped& stopped) {
  if (auto made = ready_pcm(name)) return made;
  // Made outside the lock: the worker and a caller may both make one; the first kept wins.
  std::optional<Pcm> samples = make(name, stopped);
  if (!samples) return nullptr;
  auto made = std::make_shared<const Pcm>(std::move(*samples));
  std::lock_guard lock(mutex_);
  return pcm_.try_emplace(std::string(name), std::move(made)).first->second;
}

std::optional<Pcm> SoundBank::make(std::string_view name, const Stopped& stopped) const {
  const SoundRecipe* r = recipe(name);
  if (!r) return std::nullopt;
  Pcm samples = synthesise(*r, stopped);
  // A stop during synthesis may leave the samples incomplete, so they are discarded. An empty
  // stopped means the work is not interrupted, and it is tested before being called.
  if (stopped && stopped()) return std::nullopt;
  return samples;
}

std::shared_ptr<const Pcm> SoundBank::ready_pcm(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = pcm_.find(name);
  return it == pcm_.end() ? nullptr : it->second;
}

std::shared_ptr<SoundBank> load_sounds(const std::filesystem::path& folder) {
  auto bank = std::make_shared<SoundBank>();
  bank->load_folder(folder);
  bank->register_clips(audio().clips());
  Engine::current().service<LoadedSounds>().bank = bank;
  return bank;
}

std::shared_ptr<SoundBank> loaded_sounds() {
  // Null until load_sounds has stored a bank in this engine.
  if (auto* s = Engine::current().services().find<LoadedSounds>()) return s->bank;
  return nullptr;
}

}  // namespace engine
