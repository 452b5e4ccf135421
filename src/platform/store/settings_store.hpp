#pragma once
// What the game remembers between runs: integers and texts by key.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Integers and texts share one key space: a key holds one value, and writing
// either kind over the other replaces it. Reading a key as the wrong kind
// behaves as if it were absent.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int get_int(std::string_view key, int default_value = 0) = 0;
  virtual std::optional<std::string> get_text(std::string_view key) = 0;
  virtual void set_int(std::string_view key, int value) = 0;
  virtual void set_text(std::string_view key, std::string_view value) = 0;
  virtual bool has_key(std::string_view key) = 0;
  virtual void delete_key(std::string_view key) = 0;

  // Every write is already safe from a killed process; flush also makes it
  // safe from a lost machine and keeps the file small.
  virtual void flush() = 0;
};

}  // namespace engine
