/*
 * Holds the process's one store in a function-local static, created on first use.
 */
#include "platform/store/settings.hpp"

#include "platform/store/memory_store.hpp"

namespace engine {

namespace {
std::unique_ptr<SettingsStore>& slot() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

SettingsStore& settings() { return *slot(); }

void install_settings(std::unique_ptr<SettingsStore> store) {
  // Flush comes first because the assignment destroys the old store, ending references to it.
  if (slot()) slot()->flush();
  slot() = store ? std::move(store) : std::make_unique<MemoryStore>();
  SettingsStore::note_change();
}

}  // namespace engine
