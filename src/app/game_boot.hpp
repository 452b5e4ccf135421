#pragma once
// Everything between "the program started" and "the scene is loaded": the
// asset folders, the settings store, the input map, the layer table, the scene itself.
#include <filesystem>
#include <future>
#include <string>

#include "app/options.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"

namespace app {

std::filesystem::path assets_dir(const Options& options);
std::filesystem::path main_scene_path(const Options& options);

// Points the engine at the assets, reads the sounds' recipes, opens the settings
// store and reads the input map with the player's rebindings; a bad input map is
// printed and gives false.
bool boot(engine::Engine& engine, const Options& options);
// The same in two parts, for a start that sets up the sound device in between:
// the log's echo and the sounds' recipes, then the rest.
void boot_sounds(const Options& options);
bool boot_after_sounds(engine::Engine& engine, const Options& options);
// Loads the scene file; throws engine::LoadError for a bad one.
void load_scene(engine::Engine& engine, const std::filesystem::path& scene_file);
// The same, building first from the file as read_ahead read it (engine::scene_file_loader).
void load_scene(engine::Engine& engine, const std::filesystem::path& scene_file,
                std::future<engine::Json> read_ahead);
// The local advert provider's seconds between two full-screen adverts.
void set_advert_cap(engine::Engine& engine, double seconds);
// Flushes what must outlive the run.
void shut_down(engine::Engine& engine);

}  // namespace app
