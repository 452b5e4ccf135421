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

std::unique_ptr<SettingsStore> try_open(const fs::path& file, int& code) {
  try {
    return std::make_unique<SqliteStore>(file);
  } catch (const SqliteError& error) {
    log_error("settings store: cannot use " + file.string() + ": " + error.what());
    code = error.code();
    return nullptr;
  }
}

std::unique_ptr<SettingsStore> in_memory() {
  log_error("settings store: nothing will be remembered after this run");
  return std::make_unique<MemoryStore>();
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
    log_error("settings store: cannot create " + dir.string() + ": " + ec.message());
    return in_memory();
  }
  const fs::path file = dir / "settings.db";
  int code = SQLITE_OK;
  if (auto store = try_open(file, code)) return store;
  // A file held by another running copy of the game is sound: leave it be.
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return in_memory();
  if (!move_aside(file)) return in_memory();
  if (auto store = try_open(file, code)) return store;
  return in_memory();
}

}  // namespace engine
