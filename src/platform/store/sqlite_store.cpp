#include "platform/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <climits>
#include <string>

#include "platform/core/log.hpp"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value as it was
// given: the text "1" stays a text and 1 stays an integer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

std::string single_text(Database& db, const char* sql) {
  Statement statement(db, sql);
  auto use = statement.use();
  const int rc = use.step();
  if (rc != SQLITE_ROW) db.fail(rc, sql);
  return use.column_text(0);
}

// A tiny file, so a full page check at start costs microseconds and catches a
// damaged file before the game trusts a value from it.
void check_integrity(Database& db) {
  const std::string verdict = single_text(db, "PRAGMA quick_check");
  if (verdict != "ok") throw SqliteError(SQLITE_CORRUPT, "damaged file: " + verdict);
}

Database open_database(const std::filesystem::path& file) {
  Database db(file);
  // Another copy of the game writing at the same moment waits briefly rather than failing.
  sqlite3_busy_timeout(db.get(), 250);
  // A commit in WAL mode survives a killed process whatever the synchronous
  // setting; NORMAL leaves the fsync to checkpoints. Automatic checkpoints
  // would stall a write for milliseconds mid-game, so they happen on flush.
  const std::string mode = single_text(db, "PRAGMA journal_mode=WAL");
  if (mode != "wal") log_warning("settings store: no WAL on this file system, writes are slower");
  db.exec("PRAGMA synchronous=NORMAL");
  db.exec("PRAGMA wal_autocheckpoint=0");
  check_integrity(db);
  db.exec(kSchema);
  return db;
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file)
    : db_(open_database(file)),
      read_(db_, "SELECT value FROM settings WHERE key = ?1"),
      write_(db_,
             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
      exists_(db_, "SELECT 1 FROM settings WHERE key = ?1"),
      remove_(db_, "DELETE FROM settings WHERE key = ?1") {
  db_.checkpoint_on_close(true);
}

SqliteStore::~SqliteStore() { flush(); }

int SqliteStore::get_int(std::string_view key, int default_value) {
  auto use = read_.use();
  if (!use.bind(1, key)) return default_value;
  const int rc = use.step();
  if (rc == SQLITE_ROW && use.column_type(0) == SQLITE_INTEGER) {
    const long long value = use.column_int(0);
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    report("read", key, rc);
  }
  return default_value;
}

std::optional<std::string> SqliteStore::get_text(std::string_view key) {
  auto use = read_.use();
  if (!use.bind(1, key)) return std::nullopt;
  const int rc = use.step();
  if (rc == SQLITE_ROW && use.column_type(0) == SQLITE_TEXT) return use.column_text(0);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) report("read", key, rc);
  return std::nullopt;
}

void SqliteStore::set_int(std::string_view key, int value) { write(key, value); }

void SqliteStore::set_text(std::string_view key, std::string_view value) { write(key, value); }

template <typename Value>
void SqliteStore::write(std::string_view key, const Value& value) {
  auto use = write_.use();
  if (!use.bind(1, key) || !use.bind(2, value)) return report("write", key, SQLITE_TOOBIG);
  // Outside a transaction each statement commits on its own.
  const int rc = use.step();
  if (rc != SQLITE_DONE) report("write", key, rc);
}

bool SqliteStore::has_key(std::string_view key) {
  auto use = exists_.use();
  if (!use.bind(1, key)) return false;
  const int rc = use.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) report("read", key, rc);
  return rc == SQLITE_ROW;
}

void SqliteStore::delete_key(std::string_view key) {
  auto use = remove_.use();
  if (!use.bind(1, key)) return;
  const int rc = use.step();
  if (rc != SQLITE_DONE) report("delete", key, rc);
}

void SqliteStore::flush() {
  // TRUNCATE also empties the WAL file, so it does not grow across sessions.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) log_error("settings store: flush failed: " + db_.last_error());
}

void SqliteStore::report(std::string_view doing, std::string_view key, int code) {
  log_error("settings store: could not " + std::string(doing) + " \"" + std::string(key) +
            "\": " + sqlite3_errstr(code) + " (" + db_.last_error() + ")");
}

}  // namespace engine
