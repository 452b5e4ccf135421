#include "platform/store/wal_checkpointer.hpp"

#include <sqlite3.h>

#include <chrono>

namespace engine {

WalCheckpointer::WalCheckpointer(Database& writer, const std::filesystem::path& file)
    : writer_(writer), own_(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX), worker_() {
  // A connection finds the log only once it has looked at the file.
  own_.exec("PRAGMA journal_mode=WAL");
  // Tries often for the moment between two writes; gives up after about 250 ms.
  sqlite3_busy_handler(
      own_.get(),
      [](void*, int tries) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return tries < 5000 ? 1 : 0;
      },
      nullptr);
  worker_ = std::thread([this] { run(); });
  sqlite3_wal_hook(writer_.get(), &WalCheckpointer::on_commit, this);
}

WalCheckpointer::~WalCheckpointer() {
  sqlite3_wal_hook(writer_.get(), nullptr, nullptr);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

int WalCheckpointer::on_commit(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kPages) static_cast<WalCheckpointer*>(self)->request();
  return SQLITE_OK;
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    if (wanted_ || busy_) return;
    wanted_ = true;
  }
  wake_.notify_all();
}

void WalCheckpointer::settle() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return (!wanted_ && !busy_) || stopping_; });
}

// PASSIVE never takes the writer's lock, so the game's writes go on meanwhile;
// whatever they add is copied back the next time round. Writes that keep
// coming while it runs never let the log start over, so past four times the
// mark one RESTART holds them back for the moment it takes (a tiny file).
void WalCheckpointer::checkpoint() {
  int pages = 0;
  int copied = 0;
  sqlite3_wal_checkpoint_v2(own_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
  if (pages > 4 * kPages)
    sqlite3_wal_checkpoint_v2(own_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    if (stopping_) return;
    wanted_ = false;
    busy_ = true;
    lock.unlock();
    checkpoint();
    lock.lock();
    busy_ = false;
    wake_.notify_all();
  }
}

}  // namespace engine
