/*
 * Finds the level buttons by path when the panel is created, keeps them for button() and unlocks
 * each one whose preceding level has its key in the store.
 */
#include "levels/level_manager_sniper.hpp"

#include <string>

#include "economy/stored_keys.hpp"
#include "game/level_table.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/selectable.hpp"

namespace game {

namespace {
// Levels 2 to 8 sit on the first row, 9 to 16 on the second.
constexpr int kLastOnFirstRow = 8;
}  // namespace

std::string LevelManagerSniper::button_path(int n) {
  return std::string(n <= kLastOnFirstRow ? "Panel/Level_" : "Panel_1/Level_") + std::to_string(n);
}

// Level 2 is in slot 0 and level 16 in slot 14. Before on_created has run, every slot is still
// null.
engine::SceneObject* LevelManagerSniper::button(int n) const {
  if (n < kFirstLocked || n > kLevelCount) return nullptr;
  return buttons_[static_cast<std::size_t>(n - kFirstLocked)].get();
}

void LevelManagerSniper::on_created() {
  // The array has 15 slots, so kLevelCount must not pass 16 unless the array grows with it.
  for (int n = kFirstLocked; n <= kLevelCount; ++n) {
    engine::SceneObject* b = object().find(button_path(n));
    buttons_[static_cast<std::size_t>(n - kFirstLocked)] = b;
    engine::Selectable* s = b ? b->get_component<engine::Selectable>() : nullptr;
    if (!s) {
      engine::log_warning("Level panel: no button at " + button_path(n));
      // One missing button is logged and skipped, so the remaining locks are still set.
      continue;
    }
    s->interactable = is_present(keys::level_key(n - 1));
  }
}

ENGINE_REGISTER_COMPONENT(LevelManagerSniper);

}  // namespace game
