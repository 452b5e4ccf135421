#pragma once
// The settings store on disk: one SQLite file, one committed statement per
// write (or one per transaction), so a killed process loses nothing that had
// been written.
#include <filesystem>
#include <memory>

#include "platform/store/settings_store.hpp"
#include "platform/store/sqlite_handle.hpp"
#include "platform/store/stored_int.hpp"
#include "platform/store/wal_checkpointer.hpp"

namespace engine {

class SqliteStore final : public SettingsStore {
 public:
  // Opens or creates the file, empties its write-ahead log, checks it and
  // makes sure it takes a write; throws SqliteError when the file is not a
  // usable store (not a database, corrupt, locked, unwritable).
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;

  int get_int(std::string_view key, int default_value = 0) override;
  std::optional<std::string> get_text(std::string_view key) override;
  void set_int(std::string_view key, int value) override;
  void set_text(std::string_view key, std::string_view value) override;
  bool has_key(std::string_view key) override;
  void delete_key(std::string_view key) override;
  void flush() override;

  // Waits for a checkpoint the worker is running or about to run.
  void settle_checkpoints() { checkpointer_->settle(); }

 protected:
  void open_changes() override;
  bool keep_changes() override;
  void drop_changes() override;

 private:
  template <typename Value>
  void write(std::string_view key, const Value& value);
  void report(std::string_view doing, std::string_view key, int code);

  Database db_;  // declared first: the statements are finalized before it closes
  Statement read_;
  Statement write_;
  Statement exists_;
  Statement remove_;
  OddValueWarnings warnings_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace engine
