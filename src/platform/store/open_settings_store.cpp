#include "platform/store/open_settings_store.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/store/stored_int.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::current_path();
}

// The database and its side files keep their pairing under the new name, so the
// moved file can still be opened and examined with its own WAL.
std::array<fs::path, 3> with_side_files(const fs::path& file) {
  return {file, file.string() + "-wal", file.string() + "-shm"};
}

std::optional<fs::path> free_aside_name(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const fs::path candidate = file.string() + ".corrupt-" + std::to_string(n);
    bool taken = false;
    for (const fs::path& part : with_side_files(candidate)) taken |= fs::exists(part, ec) || ec;
    if (!taken) return candidate;
  }
  return std::nullopt;
}

bool move_aside(const fs::path& file) {
  const std::optional<fs::path> aside = free_aside_name(file);
  if (!aside) return false;
  const auto from = with_side_files(file);
  const auto to = with_side_files(*aside);
  for (std::size_t i = 0; i < from.size(); ++i) {
    std::error_code ec;
    if (!fs::exists(from[i], ec)) continue;
    fs::rename(from[i], to[i], ec);
    if (ec) {
      log_error("settings store: cannot move " + from[i].string() + " aside: " + ec.message());
      return false;
    }
  }
  log_error("settings store: moved the unusable file to " + aside->string());
  return true;
}

std::unique_ptr<SettingsStore> try_open(const fs::path& file, SqliteError& failure) {
  try {
    return std::make_unique<SqliteStore>(file);
  } catch (const SqliteError& error) {
    failure = error;
    return nullptr;
  }
}

// Only a file SQLite itself calls damaged is moved aside; a locked, read-only
// or full one is sound and stays as it is.
bool damaged(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

std::string file_uri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr const char* kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(c >> 4) & 0xF];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

void copy_rows(Database& db, MemoryStore& into) {
  Statement all(db, "SELECT key, value FROM settings");
  auto use = all.use();
  int rc;
  while ((rc = use.step()) == SQLITE_ROW) {
    const std::string key = use.column_text(0);
    if (use.column_type(1) == SQLITE_INTEGER)
      into.set_int(key, saturate_to_int(use.column_int(1)));
    else
      into.set_text(key, use.column_text(1));
  }
  if (rc != SQLITE_DONE) db.fail(rc, "reading the settings");
}

// What the file holds, for a run that cannot write to it. A folder that takes
// no side files can still be read as an unchanging file.
bool read_into(const fs::path& file, MemoryStore& into) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    try {
      Database db(file_uri(file) + query, flags);
      sqlite3_busy_timeout(db.get(), 250);
      MemoryStore rows;
      copy_rows(db, rows);
      into = std::move(rows);
      return true;
    } catch (const SqliteError&) {
    }
  }
  return false;
}

std::unique_ptr<SettingsStore> in_memory(const std::string& why) {
  log_error("settings store: " + why + "; progress will not be kept after this run");
  return std::make_unique<MemoryStore>();
}

// The file is sound but cannot be written: play on its values, in memory.
std::unique_ptr<SettingsStore> read_only(const fs::path& file, const SqliteError& failure) {
  auto store = std::make_unique<MemoryStore>();
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  const bool read = exists && read_into(file, *store);
  log_error("settings store: cannot write to " + file.string() + " (" + failure.what() + "); " +
            (read ? "playing on its values, but progress" : "progress") +
            " will not be kept after this run");
  return store;
}

}  // namespace

fs::path default_data_dir(std::string_view app_folder) {
  // Relative values are invalid by the XDG rules and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / app_folder;
  return home_dir() / ".local" / "share" / app_folder;
}

std::unique_ptr<SettingsStore> open_settings_store(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    return in_memory("cannot create " + dir.string() + ": " + ec.message());
  }
  const fs::path file = dir / "settings.db";
  SqliteError failure(SQLITE_OK, "");
  if (auto store = try_open(file, failure)) return store;
  if (!damaged(failure.code())) return read_only(file, failure);
  log_error("settings store: " + file.string() + " is damaged: " + failure.what());
  if (!move_aside(file)) return in_memory("the damaged file could not be moved aside");
  if (auto store = try_open(file, failure)) return store;
  return in_memory(std::string("no new file could be made: ") + failure.what());
}

}  // namespace engine
