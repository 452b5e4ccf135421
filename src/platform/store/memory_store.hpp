#pragma once
// A settings store that lives and dies with the process: for tests, and the
// last resort when no file can be opened.
#include <map>
#include <string>
#include <variant>

#include "platform/store/settings_store.hpp"

namespace engine {

class MemoryStore final : public SettingsStore {
 public:
  int get_int(std::string_view key, int default_value = 0) override;
  std::optional<std::string> get_text(std::string_view key) override;
  void set_int(std::string_view key, int value) override;
  void set_text(std::string_view key, std::string_view value) override;
  bool has_key(std::string_view key) override;
  void delete_key(std::string_view key) override;
  void flush() override {}

 private:
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace engine
