/*
 * Passes counter and presence-key access straight to the settings store, keeping no copy here.
 */
#include "economy/stored_keys.hpp"

#include "platform/store/settings.hpp"

namespace game {

std::string keys::level_key(int level) { return "KEY_" + std::to_string(level); }

// An absent key gives 0, so a new counter needs no set-up.
int read_counter(std::string_view key) { return engine::settings().get_int(key, 0); }

void write_counter(std::string_view key, int value) { engine::settings().set_int(key, value); }

bool is_present(std::string_view key) { return engine::settings().has_key(key); }

void mark_present(std::string_view key, std::string_view text) {
  engine::settings().set_text(key, text);
}

}  // namespace game
