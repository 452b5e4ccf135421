// Behaviour both stores share: the in-memory one stands in for the file in tests,
// so they must agree.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_support.hpp"

namespace engine {
namespace {

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> make;
};

class EveryStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  testing::TempDir dir_;
  std::unique_ptr<SettingsStore> store_ = GetParam().make(dir_.path() / "settings.db");
};

TEST_P(EveryStore, ReadsBackWhatWasWritten) {
  struct Case {
    const char* key;
    int value;
  };
  for (const Case& c : {Case{"TotalCredits", 500}, Case{"life", 0}, Case{"Bullet_1", -20},
                        Case{"max", INT_MAX}, Case{"min", INT_MIN}}) {
    store_->set_int(c.key, c.value);
    EXPECT_TRUE(store_->has_key(c.key)) << c.key;
    EXPECT_EQ(store_->get_int(c.key, 7), c.value) << c.key;
  }
  store_->set_text("KEY_1", "1");
  store_->set_text("empty", "");
  EXPECT_EQ(store_->get_text("KEY_1"), "1");
  EXPECT_EQ(store_->get_text("empty"), "");
  EXPECT_TRUE(store_->has_key("empty"));
}

TEST_P(EveryStore, TreatsAnAbsentKeyAsTheDefault) {
  EXPECT_FALSE(store_->has_key("TotalCredits"));
  EXPECT_EQ(store_->get_int("TotalCredits"), 0);
  EXPECT_EQ(store_->get_int("TotalCredits", 42), 42);
  EXPECT_EQ(store_->get_text("Auto_Shoot1"), std::nullopt);
}

TEST_P(EveryStore, KeepsOneValuePerKeyWhateverItsKind) {
  store_->set_int("k", 5);
  store_->set_int("k", 6);
  EXPECT_EQ(store_->get_int("k"), 6);

  store_->set_text("k", "6");
  EXPECT_EQ(store_->get_int("k", -1), -1) << "a text is not an integer, even when it reads as one";
  EXPECT_EQ(store_->get_text("k"), "6");

  store_->set_int("k", 9);
  EXPECT_EQ(store_->get_text("k"), std::nullopt);
  EXPECT_EQ(store_->get_int("k"), 9);

  store_->delete_key("k");
  EXPECT_FALSE(store_->has_key("k"));
  store_->delete_key("k");  // deleting an absent key is harmless
}

TEST_P(EveryStore, StoresKeysAndTextsThatLookLikeSqlAsPlainData) {
  const std::string keys[] = {"O'Brien",
                              "\"quoted\"",
                              "x'); DROP TABLE settings; --",
                              "?1",
                              "%_*",
                              std::string("nul\0inside", 10),
                              "\xC3\xA9l\xC3\xA9phant"};
  int value = 0;
  for (const std::string& key : keys) {
    store_->set_int(key, ++value);
    store_->set_text("text of " + key, key);
  }
  value = 0;
  for (const std::string& key : keys) {
    EXPECT_EQ(store_->get_int(key), ++value) << key;
    EXPECT_EQ(store_->get_text("text of " + key), key) << key;
  }
  EXPECT_FALSE(store_->has_key("nul")) << "a key is not cut at a NUL byte";
  EXPECT_FALSE(store_->has_key("O'Brie%"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(
        StoreKind{"Memory", [](const auto&) { return std::make_unique<MemoryStore>(); }},
        StoreKind{"Sqlite", [](const auto& file) { return std::make_unique<SqliteStore>(file); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
