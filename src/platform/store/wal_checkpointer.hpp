#pragma once
// Keeps a store's write-ahead log small without a frame waiting for it: once
// the log passes a size, a worker thread with its own connection copies it
// back into the file, and the next write starts the log over.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/store/sqlite_handle.hpp"

namespace engine {

class WalCheckpointer {
 public:
  // Watches writes made through `writer`; throws SqliteError if the worker's
  // own connection cannot be opened.
  WalCheckpointer(Database& writer, const std::filesystem::path& file);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Returns once no checkpoint is asked for or running (for tests and benches).
  void settle();

  // Log size in pages past which a checkpoint is asked for (about 1 MB).
  static constexpr int kPages = 256;

 private:
  static int on_commit(void* self, struct sqlite3*, const char*, int pages);
  void request();
  void run();
  void checkpoint();

  Database& writer_;
  Database own_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything above exists
};

}  // namespace engine
