// The settings store: one write, one read, and the worst write in a long stream
// (a write must never stall a frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/store/store_transaction.hpp"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sh-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path file() const { return path_ / "settings.db"; }

 private:
  std::filesystem::path path_;
};

// The keys a hunt writes: credits, reserves, lives, upgrades and won levels.
std::vector<std::string> game_keys() {
  std::vector<std::string> keys = {
      "TotalCredits", "Bullet_1",    "Bullet_2",    "Bullet_3",
      "life",         "Auto_Shoot1", "Auto_Shoot2", "SelfCreateAnimal"};
  for (int level = 1; level <= 15; ++level) keys.push_back("KEY_" + std::to_string(level));
  return keys;
}

void fill(engine::SettingsStore& store) {
  for (const std::string& key : game_keys()) store.set_int(key, 1);
  store.flush();
}

void BM_StoreWrite(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  int value = 0;
  for (auto _ : state) {
    store.set_int("TotalCredits", ++value);
    // The game checkpoints on pause and after a won level; do the same here so
    // the WAL stays the size a session gives it.
    if (value % 4096 == 0) {
      state.PauseTiming();
      store.flush();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_StoreWrite);

void BM_StoreRead(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.get_int("TotalCredits"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreHasKey(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.has_key("KEY_15"));
}
BENCHMARK(BM_StoreHasKey);

// 10,000 writes in a row over the game's keys, each timed: median and worst.
void BM_StoreWriteStream(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  const std::vector<std::string> keys = game_keys();
  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    store.flush();
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) {
      const auto start = Clock::now();
      store.set_int(keys[static_cast<std::size_t>(i) % keys.size()], i);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
  state.counters["writes"] = static_cast<double>(micros.size());
  std::error_code ec;
  const auto wal = std::filesystem::file_size(dir.file().string() + "-wal", ec);
  state.counters["wal_MB"] = ec ? 0.0 : static_cast<double>(wal) / (1 << 20);
}
BENCHMARK(BM_StoreWriteStream)->Iterations(3)->Unit(benchmark::kMillisecond);

// The checkpoint the game does on pause, after a hunt's worth of writes.
void BM_StoreFlushAfter1000Writes(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) store.set_int("TotalCredits", i);
    state.ResumeTiming();
    store.flush();
  }
}
BENCHMARK(BM_StoreFlushAfter1000Writes)->Unit(benchmark::kMicrosecond);

// A purchase: goods and charge in one transaction.
void BM_StorePurchase(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteStore store(dir.file());
  fill(store);
  int value = 0;
  for (auto _ : state) {
    engine::StoreTransaction purchase(store);
    store.set_int("Bullet_1", ++value);
    store.set_int("TotalCredits", -value);
    benchmark::DoNotOptimize(purchase.commit());
  }
}
BENCHMARK(BM_StorePurchase);

// Start-up after a killed session that wrote 10,000 values and never checkpointed.
void BM_StoreOpenAfterAKilledSession(benchmark::State& state) {
  BenchDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Database raw(dir.file());
      raw.exec("PRAGMA journal_mode=WAL");
      raw.exec("PRAGMA wal_autocheckpoint=0");
      raw.exec(
          "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
          "WITHOUT ROWID");
      for (int i = 0; i < 10000; ++i)
        raw.exec("INSERT OR REPLACE INTO settings VALUES ('TotalCredits', random())");
    }
    state.ResumeTiming();
    engine::SqliteStore store(dir.file());
    benchmark::DoNotOptimize(store.get_int("TotalCredits"));
  }
}
BENCHMARK(BM_StoreOpenAfterAKilledSession)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
