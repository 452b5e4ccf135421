#pragma once
// A settings store that lives and dies with the process: for tests, and the
// last resort when no file can be opened.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/settings_store.hpp"
#include "platform/store/stored_int.hpp"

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

 protected:
  void open_changes() override { saved_ = values_; }
  bool keep_changes() override;
  void drop_changes() override;

 private:
  using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;
  Values values_;
  std::optional<Values> saved_;  // as they were when the transaction began
  OddValueWarnings warnings_;
};

}  // namespace engine
