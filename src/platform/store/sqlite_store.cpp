#include "platform/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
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

// A session that was killed never checkpointed: empty its log now, while no
// frame waits, so the log does not grow from one session to the next.
void empty_log(Database& db) {
  const int rc =
      sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) db.fail(rc, "checkpoint at start");
}

// Reading a file says nothing of whether it takes writes (a full disk, a size
// limit, a read-only file): rewrite its header once, so such a file is found
// at start instead of failing every write of the session.
void check_writable(Database& db) {
  const std::string version = single_text(db, "PRAGMA user_version");
  db.exec("BEGIN IMMEDIATE");
  const std::string same = "PRAGMA user_version=" + std::to_string(std::atoll(version.c_str()));
  const int rc = db.try_exec(same.c_str());
  if (rc != SQLITE_OK) {
    const std::string why = db.last_error();
    db.try_exec("ROLLBACK");
    throw SqliteError(rc & 0xff, "cannot write: " + why);
  }
  const int done = db.try_exec("COMMIT");
  if (done != SQLITE_OK) {
    const std::string why = db.last_error();
    db.try_exec("ROLLBACK");
    throw SqliteError(done & 0xff, "cannot write: " + why);
  }
}

Database open_database(const std::filesystem::path& file) {
  Database db(file);
  // Another copy of the game writing at the same moment waits briefly rather than failing.
  sqlite3_busy_timeout(db.get(), 250);
  // A commit in WAL mode survives a killed process whatever the synchronous
  // setting; NORMAL leaves the fsync to checkpoints. Automatic checkpoints
  // would stall a write for milliseconds mid-game, so a worker does them; a
  // log that was reset is cut back to 1 MB.
  const std::string mode = single_text(db, "PRAGMA journal_mode=WAL");
  if (mode != "wal") log_warning("settings store: no WAL on this file system, writes are slower");
  db.exec("PRAGMA synchronous=NORMAL");
  db.exec("PRAGMA wal_autocheckpoint=0");
  db.exec("PRAGMA journal_size_limit=1048576");
  if (mode == "wal") empty_log(db);
  check_integrity(db);
  db.exec(kSchema);
  check_writable(db);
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
  checkpointer_ = std::make_unique<WalCheckpointer>(db_, file);
  db_.checkpoint_on_close(true);
}

SqliteStore::~SqliteStore() {
  if (in_transaction()) drop_changes();
  checkpointer_.reset();
  flush();
}

int SqliteStore::get_int(std::string_view key, int default_value) {
  auto use = read_.use();
  if (!use.bind(1, key)) return default_value;
  const int rc = use.step();
  if (rc == SQLITE_DONE) return default_value;
  if (rc != SQLITE_ROW) {
    report("read", key, rc);
    return default_value;
  }
  std::optional<int> value;
  switch (use.column_type(0)) {
    case SQLITE_INTEGER: {
      const long long wide = use.column_int(0);
      value = saturate_to_int(wide);
      if (*value == wide) return *value;
      warnings_.warn(key, "the number " + std::to_string(wide), value);
      break;
    }
    case SQLITE_FLOAT:
      value = int_from_real(use.column_real(0));
      warnings_.warn(key, "the real " + std::to_string(use.column_real(0)), value);
      break;
    case SQLITE_TEXT: {
      const std::string text = use.column_text(0);
      value = int_from_text(text);
      warnings_.warn(key, "the text \"" + text + "\"", value);
      break;
    }
    default:
      warnings_.warn(key, "bytes", value);
  }
  return value.value_or(default_value);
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
  // The rest of a failed transaction is dropped anyway.
  if (transaction_spoiled()) return;
  note_change();
  auto use = write_.use();
  if (!use.bind(1, key) || !use.bind(2, value)) {
    spoil_transaction();
    return report("write", key, SQLITE_TOOBIG);
  }
  // Outside a transaction each statement commits on its own.
  const int rc = use.step();
  if (rc == SQLITE_DONE) return;
  spoil_transaction();
  report("write", key, rc);
}

bool SqliteStore::has_key(std::string_view key) {
  auto use = exists_.use();
  if (!use.bind(1, key)) return false;
  const int rc = use.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) report("read", key, rc);
  return rc == SQLITE_ROW;
}

void SqliteStore::delete_key(std::string_view key) {
  if (transaction_spoiled()) return;
  note_change();
  auto use = remove_.use();
  if (!use.bind(1, key)) return;
  const int rc = use.step();
  if (rc == SQLITE_DONE) return;
  spoil_transaction();
  report("delete", key, rc);
}

// IMMEDIATE takes the write lock at once, so a transaction never fails halfway
// because another copy of the game wrote in between.
void SqliteStore::open_changes() {
  const int rc = db_.try_exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) return;
  spoil_transaction();
  report("begin a change of", "several keys", rc);
}

bool SqliteStore::keep_changes() {
  const int rc = db_.try_exec("COMMIT");
  if (rc == SQLITE_OK) return true;
  report("commit a change of", "several keys", rc);
  drop_changes();
  return false;
}

void SqliteStore::drop_changes() {
  // SQLite may have rolled back already after an I/O error.
  if (!sqlite3_get_autocommit(db_.get())) db_.try_exec("ROLLBACK");
  note_change();
}

void SqliteStore::flush() {
  if (in_transaction()) return;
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
