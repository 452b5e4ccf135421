#pragma once
// Where the settings file lives and how the game gets a store it can always use.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/store/settings_store.hpp"

namespace engine {

// $XDG_DATA_HOME/<app_folder>, or ~/.local/share/<app_folder>.
std::filesystem::path default_data_dir(std::string_view app_folder);

// Opens settings.db in dir, creating the folder. A file that cannot be used is
// renamed to settings.db.corrupt-<n> (with its side files, never deleted), the
// error is logged and the game starts with an empty store. Should even that
// fail, the store lives in memory for this run.
std::unique_ptr<SettingsStore> open_settings_store(const std::filesystem::path& dir);

}  // namespace engine
