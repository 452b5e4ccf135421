// A purchase changes several stored values; a process killed between those
// writes must leave all of them as they were, never goods without the charge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "economy/credits.hpp"
#include "economy/sniper_shop_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/store/sqlite_store.hpp"

namespace game {
namespace {

// The file store, with the process killed as its `kill_at`-th write starts.
class KilledMidWrite final : public engine::SettingsStore {
 public:
  KilledMidWrite(const std::filesystem::path& file, int kill_at)
      : inner_(file), kill_at_(kill_at) {}
  // Reads pass straight through and are not counted; only the calls that change the store can end
  // the process.
  int get_int(std::string_view key, int fallback) override { return inner_.get_int(key, fallback); }
  std::optional<std::string> get_text(std::string_view key) override {
    return inner_.get_text(key);
  }
  void set_int(std::string_view key, int value) override {
    writing();
    inner_.set_int(key, value);
  }
  void set_text(std::string_view key, std::string_view value) override {
    writing();
    inner_.set_text(key, value);
  }
  bool has_key(std::string_view key) override { return inner_.has_key(key); }
  void delete_key(std::string_view key) override {
    writing();
    inner_.delete_key(key);
  }
  void flush() override { inner_.flush(); }

 protected:
  // The grouping must reach the inner store. Without it each write would be kept on its own, and
  // the one before the kill would survive.
  void open_changes() override { inner_.begin(); }
  bool keep_changes() override { return inner_.commit(); }
  void drop_changes() override { inner_.rollback(); }

 private:
  void writing() {
    // Counts before the write is passed on: with kill_at 2 the first write reaches the inner store
    // and the second never does.
    if (++writes_ == kill_at_) _exit(0);  // no destructor, no flush: as a SIGKILL
  }
  engine::SqliteStore inner_;
  int kill_at_;
  int writes_ = 0;
};

std::filesystem::path temp_file() {
  // mkdtemp replaces the X's in place, so it needs a writable string. The database gets a
  // directory of its own, which also holds any side files SQLite makes; the caller removes that
  // directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "sh-kill-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(pattern) / "settings.db";
}

TEST(Purchase, KilledBetweenItsWritesChangesNothing) {
  struct Case {
    const char* name;
    void (*buy)(SniperShopManager&);
    const char* goods;
    int kill_at;
    int credits_after;
  };
  // A kill_at of 99 is never reached, so those purchases complete: 6000 - 500 = 5500 for the pack
  // and 6000 - 5000 = 1000 for the upgrade.
  const Case cases[] = {
      {"pack, killed at the charge", [](SniperShopManager& m) { m.PurchaseBullet_1(); }, "Bullet_1",
       2, 6000},
      {"upgrade, killed at the mark",
       [](SniperShopManager& m) { m.Purchase_Sniper_Auto_Autoshoot(); }, "Auto_Shoot1", 2, 6000},
      {"pack, not killed", [](SniperShopManager& m) { m.PurchaseBullet_1(); }, "Bullet_1", 99,
       5500},
      {"upgrade, not killed", [](SniperShopManager& m) { m.Purchase_Sniper_Auto_Autoshoot(); },
       "Auto_Shoot1", 99, 1000},
  };
  engine::Log::instance().set_echo(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = temp_file();
    // The temporary store closes at the end of this statement, because an open SQLite connection
    // must not be carried across fork.
    engine::SqliteStore(file).set_int("TotalCredits", 6000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Engine e;
      engine::install_settings(std::make_unique<KilledMidWrite>(file, c.kill_at));
      auto& m = e.scene().create_object("Manager").add_component<SniperShopManager>();
      e.step(1.0 / 60);
      c.buy(m);
      // Leaves without destructors, so a completed purchase must already be on disk, and the child
      // does not go on to run the rest of the tests.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Both endings exit with 0, so this only rules out a crash by signal; the stored values tell
    // them apart.
    ASSERT_TRUE(WIFEXITED(status));

    engine::SqliteStore store(file);
    EXPECT_EQ(store.get_int("TotalCredits"), c.credits_after);
    // A balance still at 6000 stands for "not bought", and then the goods must be absent too.
    EXPECT_EQ(store.has_key(c.goods), c.credits_after != 6000);
    std::filesystem::remove_all(file.parent_path());
  }
  engine::install_settings(std::make_unique<engine::MemoryStore>());
  engine::Log::instance().set_echo(true);
}

}  // namespace
}  // namespace game
