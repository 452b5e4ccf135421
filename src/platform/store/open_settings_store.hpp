#pragma once
// Where the settings file lives and how the game gets a store it can always use.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/store/settings_store.hpp"

namespace engine {

// $XDG_DATA_HOME/<app_folder>, or ~/.local/share/<app_folder>.
std::filesystem::path default_data_dir(std::string_view app_folder);

// Opens settings.db in dir, creating the folder. A file SQLite reports damaged
// is renamed to settings.db.corrupt-<n> (with its side files, never deleted),
// the error is logged and the game starts with an empty store. A sound file
// that cannot be written (locked, read-only, a full disk) is left untouched:
// its values are copied into a store in memory for this run, with one error
// saying progress will not be kept. Should all fail, the store starts empty in
// memory.
std::unique_ptr<SettingsStore> open_settings_store(const std::filesystem::path& dir);

}  // namespace engine
