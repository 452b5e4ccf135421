/*
 * Wraps an SQLite connection and its prepared statements in owning classes that turn open, exec
 * and prepare failures into SqliteError. A Statement is compiled once and then run through
 * short-lived Use objects, which bind, step and read columns. Those calls return their result to
 * the caller instead of throwing.
 */
#include "platform/store/sqlite_handle.hpp"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace engine {

// One thread owns the store, so the connection needs no mutex of its own.
Database::Database(const std::filesystem::path& file)
    : Database(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) {}

Database::Database(const std::string& name, int flags) {
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can fail without giving a handle, hence the fallback text. The message is copied
    // before the close frees it.
    const std::string message = db_ ? last_error() : sqlite3_errstr(rc);
    // A constructor that throws never reaches its destructor, so the handle is closed here.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqliteError(rc & 0xff, "cannot open: " + message);
  }
  checkpoint_on_close(false);
}

Database::~Database() {
  if (db_) sqlite3_close_v2(db_);
}

// The source is left null, so its destructor closes nothing.
Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

void Database::exec(const char* sql) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(rc, sql);
}

int Database::try_exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

void Database::checkpoint_on_close(bool enabled) {
  // The SQLite option is a negative one, so enabled maps to 0.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

std::string Database::last_error() const { return sqlite3_errmsg(db_); }

void Database::fail(int code, std::string_view doing) const {
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
  throw SqliteError(code & 0xff, std::string(doing) + ": " + last_error());
}

Statement::Statement(Database& db, const char* sql) {
  const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) db.fail(rc, sql);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Texts are bound by pointer, so clearing the bindings leaves no pointer to bytes the caller may
// free next.
Statement::Use::~Use() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::Use::bind(int index, std::string_view text) {
  // A longer size would not survive the cast to int below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  // A null pointer would bind SQL NULL, not an empty text.
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text(stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC) ==
         SQLITE_OK;
}

bool Statement::Use::bind(int index, int value) {
  return sqlite3_bind_int(stmt_, index, value) == SQLITE_OK;
}

int Statement::Use::step() { return sqlite3_step(stmt_); }

int Statement::Use::column_type(int column) const { return sqlite3_column_type(stmt_, column); }

long long Statement::Use::column_int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double Statement::Use::column_real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string Statement::Use::column_text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The size is asked for after the text, since fetching may convert the value: the integer 42
  // becomes two bytes.
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace engine
