#pragma once
// The game's one settings store. The app opens the real file; tests and the
// headless runner without a data folder use an in-memory store.
#include <memory>

#include "platform/store/settings_store.hpp"

namespace engine {

// The current store; an in-memory one until another is installed.
SettingsStore& settings();
// Installs a store (the previous one is flushed and closed).
void install_settings(std::unique_ptr<SettingsStore> store);

}  // namespace engine
