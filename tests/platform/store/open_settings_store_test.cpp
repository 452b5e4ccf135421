// Finding the store at start: the data folder, a damaged file, no file at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/store/open_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_support.hpp"

namespace engine {
namespace {

using Store = testing::StoreTest;

TEST_F(Store, CreatesTheDataFolder) {
  const auto nested = dir_.path() / "a" / "b";
  // The store is a temporary, closed at the end of this statement, so the next line opens the file
  // afresh and reads what really reached the disk.
  open_settings_store(nested)->set_int("TotalCredits", 1);
  EXPECT_EQ(SqliteStore(nested / "settings.db").get_int("TotalCredits"), 1);
}

// Replaces the file with garbage bytes, or damages the pages of a real one.
void ruin_with_garbage(const std::filesystem::path& file, int round) {
  testing::write_file(file, "not a settings file, round " + std::to_string(round));
  // SQLite keeps its write-ahead log beside the database under this name. It has to move away with
  // the damaged file, or it would sit next to the new one.
  testing::write_file(file.string() + "-wal", "stale side file");
}

void ruin_pages(const std::filesystem::path& file, int round) {
  {
    SqliteStore store(file);
    // 400 texts of 100 bytes are over 40,000 bytes, well past the three pages the damage below
    // needs.
    for (int i = 0; i < 400; ++i) store.set_text("key_" + std::to_string(i), std::string(100, 'x'));
  }
  std::string bytes = testing::read_file(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4104 to 8199 and leaves the first page whole, so the file still starts like a
  // database and the damage lies deeper. The filler is 0x5B in round 1 and 0x5C in round 2, which
  // keeps the two ruined files distinguishable.
  bytes.replace(4096 + 8, 4096, std::string(4096, static_cast<char>(0x5A + round)));
  testing::write_file(file, bytes);
}

TEST_F(Store, MovesADamagedFileAsideAndStartsEmpty) {
  for (auto ruin : {ruin_with_garbage, ruin_pages}) {
    SCOPED_TRACE(ruin == ruin_with_garbage ? "garbage" : "damaged pages");
    std::filesystem::remove_all(dir_.path());
    // Indexed by round, 1 and 2, to match the number in the name of the file moved aside.
    std::string ruined[3];
    for (int round = 1; round <= 2; ++round) {
      std::filesystem::create_directories(dir_.path());
      ruin(file(), round);
      // Read before the store is opened, because opening moves the file away.
      ruined[round] = testing::read_file(file());
      Log::instance().clear();
      auto store = open_settings_store(dir_.path());

      EXPECT_TRUE(logged_error("settings.db.corrupt-" + std::to_string(round)));
      EXPECT_FALSE(store->has_key("key_1"));
      store->set_int("TotalCredits", 10);
      EXPECT_EQ(store->get_int("TotalCredits"), 10);
    }
    // The second damaged file did not overwrite the first.
    for (int round = 1; round <= 2; ++round)
      EXPECT_EQ(testing::read_file(file().string() + ".corrupt-" + std::to_string(round)),
                ruined[round]);
    if (ruin == ruin_with_garbage) {
      EXPECT_EQ(testing::read_file(file().string() + ".corrupt-2-wal"), "stale side file");
    }
  }
}

TEST_F(Store, KeepsWorkingInMemoryWhenNoFileCanBeMade) {
  const auto blocked = dir_.path() / "blocked";
  const std::string bytes = "a file where the folder should be";
  testing::write_file(blocked, bytes);
  auto store = open_settings_store(blocked);
  EXPECT_TRUE(logged_error("blocked"));
  EXPECT_EQ(testing::read_file(blocked), bytes);
  store->set_int("TotalCredits", 20);
  EXPECT_EQ(store->get_int("TotalCredits"), 20);
}

// A sound file this run cannot write stays as it is, and its values are
// still read. Each way of failing runs in a child, which reports what it saw
// in its exit code.
void held_by_another_copy(const std::filesystem::path& file) {
  static Database other(file);  // lives until the child exits
  // Takes the write lock at once instead of at the first write, so another connection cannot write
  // while this one lives.
  other.exec("BEGIN IMMEDIATE");
}

void over_the_size_limit(const std::filesystem::path& file) {
  signal(SIGXFSZ, SIG_IGN);
  // With the limit at the file's present size, a write beyond it fails. SIGXFSZ is ignored above
  // because its default action would kill the process instead of letting the write return an
  // error. The limit holds for the whole process, so this must run in a child.
  const rlimit limit{static_cast<rlim_t>(std::filesystem::file_size(file)),
                     static_cast<rlim_t>(std::filesystem::file_size(file))};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Store, LeavesASoundFileItCannotWriteUntouchedAndPlaysOnItsValues) {
  for (auto block : {held_by_another_copy, over_the_size_limit}) {
    SCOPED_TRACE(block == held_by_another_copy ? "locked" : "size limit");
    std::filesystem::remove_all(dir_.path());
    // Closed again before the fork: an open SQLite connection must not be carried into a child.
    open_settings_store(dir_.path())->set_int("TotalCredits", 1510);
    const std::string before = testing::read_file(file());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      block(file());
      auto store = open_settings_store(dir_.path());
      int errors = 0;
      for (const LogLine& line : Log::instance().lines()) errors += line.level == LogLevel::Error;
      const bool said_so = logged_error("will not be kept") && errors == 1;
      store->set_int("TotalCredits", 1);  // kept in memory only
      // 10 means everything held. Otherwise the code is 20 plus the number of errors: 22 is two
      // errors, 21 is one error with the wrong text or a wrong value read back. _exit skips
      // destructors, so the child does not delete the folder the parent still checks.
      _exit(said_so && store->get_int("TotalCredits") == 1 ? 10 : 20 + errors);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 10) << "one error saying progress will not be kept";
    EXPECT_EQ(testing::read_file(file()), before);
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt-1"));
    EXPECT_EQ(SqliteStore(file()).get_int("TotalCredits"), 1510);
  }
}

TEST_F(Store, ReadsTheCreditsOfAFileItCannotWrite) {
  open_settings_store(dir_.path())->set_int("TotalCredits", 1510);
  // The lock is held in this same process by a second connection, so the credits have to be read
  // past it.
  Database other(file());
  other.exec("BEGIN IMMEDIATE");
  EXPECT_EQ(open_settings_store(dir_.path())->get_int("TotalCredits"), 1510);
  EXPECT_FALSE(logged_error("moved"));
}

// Restores an environment variable when the test ends.
class EnvVar {
 public:
  // Keeps "not set" apart from "set to nothing": without a saved value the destructor unsets the
  // variable. The name is kept as a pointer, so it must outlive the object; a literal does.
  explicit EnvVar(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvVar() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
  void set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DataDir, FollowsTheXdgRules) {
  EnvVar xdg("XDG_DATA_HOME");
  EnvVar home("HOME");
  home.set("/home/hunter");
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME is used as it is. Unset, empty and relative values fall back to
  // .local/share under HOME.
  for (const Case& c :
       {Case{"/data", "/data/sniper-hunt"}, Case{nullptr, "/home/hunter/.local/share/sniper-hunt"},
        Case{"", "/home/hunter/.local/share/sniper-hunt"},
        Case{"relative/dir", "/home/hunter/.local/share/sniper-hunt"}}) {
    xdg.set(c.xdg);
    EXPECT_EQ(default_data_dir("sniper-hunt"), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace engine
