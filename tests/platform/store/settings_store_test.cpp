// Behaviour both stores share: the in-memory one stands in for the file in tests,
// so they must agree.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/store/store_transaction.hpp"
#include "store_test_support.hpp"

namespace engine {
namespace {

// The name becomes the end of the test's name; make receives the path of the settings file, which
// the in-memory kind ignores.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> make;
};

class EveryStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Declared before store_, so the folder exists when the store opens and is removed only after
  // the store has been closed.
  testing::TempDir dir_;
  std::unique_ptr<SettingsStore> store_ = GetParam().make(dir_.path() / "settings.db");
};

TEST_P(EveryStore, ReadsBackWhatWasWritten) {
  struct Case {
    const char* key;
    int value;
  };
  // The default passed to the reads below is 7, which is none of these values, so a lost key
  // cannot pass for a stored one. A stored 0 must come back as 0 and not as the default.
  for (const Case& c : {Case{"TotalCredits", 500}, Case{"life", 0}, Case{"Bullet_1", -20},
                        Case{"max", INT_MAX}, Case{"min", INT_MIN}}) {
    store_->set_int(c.key, c.value);
    EXPECT_TRUE(store_->has_key(c.key)) << c.key;
    EXPECT_EQ(store_->get_int(c.key, 7), c.value) << c.key;
  }
  store_->set_text("KEY_1", "1");
  // An empty text is a value: the key exists, and the read gives an empty string where an absent
  // key gives nullopt.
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
  EXPECT_EQ(store_->get_text("k"), "6");

  store_->set_int("k", 9);
  // The number replaced the text, and a number is not handed out as text. The other direction is
  // looser: a text holding a whole number can be read with get_int.
  EXPECT_EQ(store_->get_text("k"), std::nullopt);
  EXPECT_EQ(store_->get_int("k"), 9);

  store_->delete_key("k");
  EXPECT_FALSE(store_->has_key("k"));
  store_->delete_key("k");  // deleting an absent key is harmless
}

TEST_P(EveryStore, StoresKeysAndTextsThatLookLikeSqlAsPlainData) {
  // The length 10 is given because a plain literal would end at the NUL: three letters, the NUL
  // and six letters.
  const std::string keys[] = {"O'Brien",
                              "\"quoted\"",
                              "x'); DROP TABLE settings; --",
                              "?1",
                              "%_*",
                              std::string("nul\0inside", 10),
                              "\xC3\xA9l\xC3\xA9phant"};
  // The keys are written in one pass and read in a second, with values 1 to 7, so two keys that
  // fell together would show the later number.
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
  // As a LIKE pattern this would match O'Brien; keys are compared exactly.
  EXPECT_FALSE(store_->has_key("O'Brie%"));
}

// A value written as a text (by an older build or a hand edit) still means its
// number: reading it as 0 would have the 0 written back over it.
TEST_P(EveryStore, ReadsAWholeNumberStoredAsTextAsThatNumberWithOneWarning) {
  // This fixture is not StoreTest, so the test quiets and clears the log itself and turns the echo
  // back on at the end.
  Log::instance().set_echo(false);
  Log::instance().clear();
  struct Case {
    const char* text;
    int expected;
  };
  // Spaces around the number and a leading plus are accepted, and numbers too big for an int stop
  // at INT_MAX or INT_MIN. Trailing letters, an empty text and a fraction are not whole numbers
  // and give the default 42.
  for (const Case& c : {Case{"1500", 1500}, Case{" 7 ", 7}, Case{"+7", 7}, Case{"-3", -3},
                        Case{"99999999999", INT_MAX}, Case{"-99999999999999999999999", INT_MIN},
                        Case{"12abc", 42}, Case{"", 42}, Case{"1.5", 42}}) {
    store_->set_text("TotalCredits", c.text);
    EXPECT_EQ(store_->get_int("TotalCredits", 42), c.expected) << '"' << c.text << '"';
    store_->get_int("TotalCredits", 42);
    // Deleting the key does not earn it a new warning: nine texts, each read twice, still add up
    // to one.
    store_->delete_key("TotalCredits");
  }
  int warnings = 0;
  for (const LogLine& line : Log::instance().lines())
    warnings +=
        line.level == LogLevel::Warning && line.text.find("TotalCredits") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "one warning a key, not one a read";
  Log::instance().set_echo(true);
}

TEST_P(EveryStore, KeepsAllTheWritesOfATransactionOrNone) {
  store_->set_int("TotalCredits", 1000);
  {
    StoreTransaction dropped(*store_);
    store_->set_int("Bullet_1", 20);
    store_->set_int("TotalCredits", 500);
    store_->set_text("Auto_Shoot1", "Sniper_1");
    store_->delete_key("life");
  }  // never committed
  // The rollback has to bring back the overwritten 1000, not merely remove the keys that were new.
  EXPECT_EQ(store_->get_int("TotalCredits"), 1000);
  EXPECT_FALSE(store_->has_key("Bullet_1"));
  EXPECT_FALSE(store_->has_key("Auto_Shoot1"));

  StoreTransaction kept(*store_);
  store_->set_int("Bullet_1", 20);
  store_->set_int("TotalCredits", 500);
  EXPECT_TRUE(kept.commit());
  EXPECT_FALSE(kept.commit()) << "a transaction commits once";
  EXPECT_EQ(store_->get_int("Bullet_1"), 20);
  EXPECT_EQ(store_->get_int("TotalCredits"), 500);
}

// Labels skip their rewrite while the revision stands, so every change must move it.
TEST_P(EveryStore, EveryChangeOfAValueMovesTheRevisionAndReadsDoNot) {
  store_->set_int("TotalCredits", 1);
  // The order matters: the text case creates the key that the delete case removes. The last case
  // drops a transaction that wrote nothing, and even that must move the revision.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"int", [&] { store_->set_int("TotalCredits", 2); }},
      {"text", [&] { store_->set_text("Auto_Shoot1", "Sniper_1"); }},
      {"delete", [&] { store_->delete_key("Auto_Shoot1"); }},
      {"rollback", [&] { StoreTransaction dropped(*store_); }},
  };
  for (const auto& [what, change] : changes) {
    // The revision is static, not held by one store, so it is compared with a fresh reading and
    // not with a fixed number.
    const auto before = SettingsStore::revision();
    store_->get_int("TotalCredits");
    store_->has_key("TotalCredits");
    EXPECT_EQ(SettingsStore::revision(), before) << what;
    change();
    EXPECT_GT(SettingsStore::revision(), before) << what;
  }
}

TEST_P(EveryStore, JoinsATransactionBegunInsideAnother) {
  store_->set_int("TotalCredits", 1000);
  {
    StoreTransaction outer(*store_);
    store_->set_int("TotalCredits", 500);
    {
      StoreTransaction inner(*store_);
      store_->set_int("Bullet_1", 20);
    }  // dropped: the outer one cannot keep only half
    store_->set_int("life", 1);
    // The dropped inner transaction has doomed the outer one. Its commit reports false, and the
    // writes made before, inside and after the inner one are undone together.
    EXPECT_FALSE(outer.commit());
  }
  EXPECT_EQ(store_->get_int("TotalCredits"), 1000);
  EXPECT_FALSE(store_->has_key("Bullet_1"));
  EXPECT_FALSE(store_->has_key("life"));

  StoreTransaction outer(*store_);
  {
    StoreTransaction inner(*store_);
    store_->set_int("Bullet_1", 20);
    // An inner commit succeeds on its own account, but the value is looked up only after the outer
    // one has committed too.
    EXPECT_TRUE(inner.commit());
  }
  EXPECT_TRUE(outer.commit());
  EXPECT_EQ(store_->get_int("Bullet_1"), 20);
}

// Runs the tests above once for each kind, under names such as
// Stores/EveryStore.ReadsBackWhatWasWritten/Memory.
INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(
        StoreKind{"Memory", [](const auto&) { return std::make_unique<MemoryStore>(); }},
        StoreKind{"Sqlite", [](const auto& file) { return std::make_unique<SqliteStore>(file); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
