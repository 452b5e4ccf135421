/*
 * Checks that counters and presence flags go straight to the installed settings store, with no
 * separate copy kept by the accessors. The StoredKeys tests run on a MemoryStore and compare what
 * an accessor writes with what settings() reads, and the other way round. The last test uses a
 * SqliteStore on disk instead: a child process writes and exits abruptly, then the parent opens
 * the same file and must find the values.
 */
#include "economy/stored_keys.hpp"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <climits>
#include <filesystem>
#include <memory>

#include "economy/credits.hpp"
#include "economy/sniper_shop_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/store/sqlite_store.hpp"

using namespace engine;
using game::credits_balance;
using game::SniperShopManager;

namespace {

struct StoredKeys : ::testing::Test {
  // A new, empty store for each test, so counters left by one cannot reach the next.
  void SetUp() override { install_settings(std::make_unique<MemoryStore>()); }
  void TearDown() override { install_settings(nullptr); }
};

TEST_F(StoredKeys, AFreshInstallationReadsEveryCounterAsZeroAndNothingAsPresent) {
  for (auto key : {game::keys::TotalCredits, game::keys::Bullet_1, game::keys::Bullet_2,
                   game::keys::Bullet_3, game::keys::life})
    EXPECT_EQ(game::read_counter(key), 0) << key;
  for (auto key : {game::keys::Auto_Shoot1, game::keys::Auto_Shoot2, game::keys::SelfCreateAnimal})
    EXPECT_FALSE(game::is_present(key)) << key;
  for (int level = game::keys::kFirstKeyedLevel; level <= game::keys::kLastKeyedLevel; ++level)
    EXPECT_FALSE(game::is_present(game::keys::level_key(level)));
  EXPECT_EQ(game::keys::level_key(15), "KEY_15");
}

TEST_F(StoredKeys, TheAccessorsReadAndWriteTheStoreAtOnce) {
  credits_balance() += 10;
  credits_balance() += 500;
  EXPECT_EQ(settings().get_int("TotalCredits"), 510);
  settings().set_int("TotalCredits", 42);  // another writer
  EXPECT_EQ(credits_balance(), 42);

  Engine e;
  auto& shop = e.scene().create_object("Manager").add_component<SniperShopManager>();
  EXPECT_EQ(SniperShopManager::Instance.get(), &shop);
  shop.SBullet_1 = 20;
  shop.SBullet_2 += 30;
  SniperShopManager::SLife += 1;
  EXPECT_EQ(settings().get_int("Bullet_1"), 20);
  EXPECT_EQ(settings().get_int("Bullet_2"), 30);
  EXPECT_EQ(settings().get_int("life"), 1);

  // A scene may name the reserve differently; the accessor follows the field.
  shop.Bullet_3 = "Pistol_Rounds";
  shop.SBullet_3 = 7;
  EXPECT_EQ(settings().get_int("Pistol_Rounds"), 7);
  EXPECT_FALSE(settings().has_key("Bullet_3"));
}

// The child writes through the game's accessors and dies without closing the
// store; a new process then finds every value.
TEST_F(StoredKeys, ACounterAtTheEdgeOfItsRangeStopsThereInsteadOfWrappingRound) {
  // Adding 500 to INT_MAX - 100 would pass the top by 400. Signed overflow is undefined in C++, so
  // the accessor has to clamp without ever forming the plain int sum.
  credits_balance() = INT_MAX - 100;
  credits_balance() += 500;
  EXPECT_EQ(credits_balance(), INT_MAX);
  credits_balance() = INT_MIN + 100;
  credits_balance() -= 500;
  EXPECT_EQ(credits_balance(), INT_MIN);
}

TEST(StoredProgress, SurvivesARestartOfTheProcess) {
  // mkdtemp writes the chosen name over the X's in this buffer, so dir is copied from it only
  // after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "sh-progress-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const std::filesystem::path file = dir / "settings.db";
  Log::instance().set_echo(false);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_settings(std::make_unique<SqliteStore>(file));
    credits_balance() += 1234;
    SniperShopManager::SLife = 2;
    game::mark_present(game::keys::level_key(3), "3");
    _exit(0);  // no destructors, no flush: as if killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal, such as a crash in the store, stops the test here.
  ASSERT_TRUE(WIFEXITED(status));

  // Opened only after waitpid, when the child's writes are over. The parent has stored nothing
  // itself, so 1234 and 2 can come only from the file.
  install_settings(std::make_unique<SqliteStore>(file));
  EXPECT_EQ(credits_balance(), 1234);
  EXPECT_EQ(SniperShopManager::SLife, 2);
  EXPECT_TRUE(game::is_present("KEY_3"));
  EXPECT_FALSE(game::is_present("KEY_4"));
  install_settings(nullptr);
  std::filesystem::remove_all(dir);
  Log::instance().set_echo(true);
}

}  // namespace
