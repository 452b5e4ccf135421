#pragma once
// The settings store on disk: one SQLite file, one committed statement per
// write, so a killed process loses nothing that had been written.
#include <filesystem>

#include "platform/store/settings_store.hpp"
#include "platform/store/sqlite_handle.hpp"

namespace engine {

class SqliteStore final : public SettingsStore {
 public:
  // Opens or creates the file and checks it; throws SqliteError when the file
  // is not a usable store (not a database, corrupt, locked, unwritable).
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;

  int get_int(std::string_view key, int default_value = 0) override;
  std::optional<std::string> get_text(std::string_view key) override;
  void set_int(std::string_view key, int value) override;
  void set_text(std::string_view key, std::string_view value) override;
  bool has_key(std::string_view key) override;
  void delete_key(std::string_view key) override;
  void flush() override;

 private:
  template <typename Value>
  void write(std::string_view key, const Value& value);
  void report(std::string_view doing, std::string_view key, int code);

  Database db_;  // declared first: the statements are finalized before it closes
  Statement read_;
  Statement write_;
  Statement exists_;
  Statement remove_;
};

}  // namespace engine
