/*
 * Counts nested begins so only the outermost pair reaches the storage hooks.
 */
#include "platform/store/settings_store.hpp"

namespace engine {

void SettingsStore::begin() {
  if (depth_++ > 0) return;
  spoiled_ = false;
  open_changes();
}

bool SettingsStore::commit() {
  if (depth_ == 0) return false;
  if (--depth_ > 0) return !spoiled_;
  // Begin, begin, rollback, commit ends here: everything is dropped.
  if (spoiled_) {
    drop_changes();
    return false;
  }
  return keep_changes();
}

void SettingsStore::rollback() {
  if (depth_ == 0) return;
  spoiled_ = true;
  if (--depth_ == 0) drop_changes();
}

}  // namespace engine
