#pragma once
// Small owners for an SQLite connection and its prepared statements, so no
// other code closes or finalizes anything by hand.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // The primary result code (SQLITE_NOTADB, SQLITE_BUSY, ...).
  int code() const { return code_; }

 private:
  int code_;
};

class Database {
 public:
  // Opens or creates the file; throws SqliteError. Closing does not checkpoint
  // until checkpoint_on_close(true): a file that turns out to be unusable keeps
  // its WAL instead of having it merged in or deleted.
  explicit Database(const std::filesystem::path& file);
  // Opens with the given SQLITE_OPEN_* flags; name may be a file: URI when
  // they include SQLITE_OPEN_URI.
  Database(const std::string& name, int flags);
  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&&) = delete;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* get() const { return db_; }
  // Fixed SQL text only: values always go through bound parameters.
  void exec(const char* sql);
  // As exec, but returns the result code instead of throwing.
  int try_exec(const char* sql);
  void checkpoint_on_close(bool enabled);
  std::string last_error() const;
  [[noreturn]] void fail(int code, std::string_view doing) const;

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Database& db, const char* sql);  // throws SqliteError
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // One use of the statement: bindings and steps, then a reset when it goes
  // out of scope. The reset matters: a read left open pins a WAL snapshot and
  // keeps the checkpoint from finishing.
  class Use {
   public:
    explicit Use(Statement& statement) : stmt_(statement.stmt_) {}
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // Texts are bound with their length, so quotes and NULs are plain data.
    // The bytes must outlive the Use.
    bool bind(int index, std::string_view text);
    bool bind(int index, int value);
    int step();  // SQLITE_ROW, SQLITE_DONE or an error code
    int column_type(int column) const;
    long long column_int(int column) const;
    double column_real(int column) const;
    std::string column_text(int column) const;

   private:
    sqlite3_stmt* stmt_;
  };

  Use use() { return Use(*this); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
