// The file on disk: what survives a restart and a killed process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/store/open_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_support.hpp"

namespace engine {
namespace {

using Store = testing::StoreTest;

TEST_F(Store, KeepsValuesAcrossReopening) {
  {
    auto store = open_settings_store(dir_.path());
    store->set_int("TotalCredits", 1510);
    store->set_text("KEY_3", "3");
    store->set_int("life", 2);
    store->delete_key("life");
  }
  auto store = open_settings_store(dir_.path());
  EXPECT_EQ(store->get_int("TotalCredits"), 1510);
  EXPECT_EQ(store->get_text("KEY_3"), "3");
  EXPECT_FALSE(store->has_key("life"));
  // Closing and reopening in good order leaves no line in the log at any level.
  EXPECT_TRUE(Log::instance().lines().empty());
}

// Writes as fast as it can in a child, which reports each write once it has
// returned; the child is killed mid-stream and every reported write must be there.
TEST_F(Store, KeepsEveryReturnedWriteAfterAKill) {
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(reports[0]);
    SqliteStore store(file());
    for (int i = 0;; ++i) {
      if (i % 2)
        store.set_text("text_" + std::to_string(i), std::to_string(i));
      else
        store.set_int("int_" + std::to_string(i), i);
      // Written after the numbered key and before the report, so a reported i means both writes
      // had returned. A kill between this write and the report leaves "latest" ahead of the last
      // report, hence the >= check below.
      store.set_int("latest", i);
      if (write(reports[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent must give up its write end, or the reads after the kill would wait forever instead
  // of meeting the end of the pipe.
  close(reports[1]);
  int last = -1;
  int reported = 0;
  // A child that dies early closes the pipe, and the short read ends the loop.
  while (last < 3000 && read(reports[0], &reported, sizeof reported) == sizeof reported)
    last = reported;
  kill(child, SIGKILL);
  // Reports already in the pipe were writes that had returned, too.
  while (read(reports[0], &reported, sizeof reported) == sizeof reported) last = reported;
  close(reports[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
  ASSERT_GE(last, 3000);

  SqliteStore store(file());  // throws if the kill left the file unusable
  EXPECT_GE(store.get_int("latest", -1), last);
  for (int i = 0; i <= last; ++i) {
    if (i % 2)
      ASSERT_EQ(store.get_text("text_" + std::to_string(i)), std::to_string(i));
    else
      ASSERT_EQ(store.get_int("int_" + std::to_string(i), -1), i);
  }
}

std::uintmax_t wal_size(const std::filesystem::path& file) {
  // A missing log counts as 0 bytes; SQLite normally removes it when the last connection closes.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.string() + "-wal", ec);
  return ec ? 0 : size;
}

TEST_F(Store, EmptiesTheLogOfAKilledSessionAtStart) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStore store(file());
    for (int i = 0; i < 200; ++i) store.set_int("TotalCredits", i);
    _exit(0);  // killed: no flush
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure there is a log to empty: 200 separate writes should leave well over 100 pages of
  // 4096 bytes, and without them the next check would prove nothing.
  ASSERT_GT(wal_size(file()), 100 * 4096u);
  SqliteStore store(file());
  // A log has a 32-byte header and 24 bytes before each page, so this allows two pages: 32 + 2 x
  // 4120 = 8272 bytes.
  EXPECT_LE(wal_size(file()), 32 + 2 * (24 + 4096u)) << "the check that the file takes a write";
  // The last value is still there, so the log was folded into the file and not thrown away.
  EXPECT_EQ(store.get_int("TotalCredits"), 199);
}

TEST_F(Store, KeepsTheLogSmallThroughALongSession) {
  SqliteStore store(file());
  for (int i = 0; i < 4000; ++i) {
    store.set_int("TotalCredits", i);
    if (i % 100 == 0) store.settle_checkpoints();
  }
  // 6 << 20 is 6,291,456 bytes, room for about 1,500 pages, while 4000 writes of at least one page
  // each would need some 16 million.
  EXPECT_LT(wal_size(file()), 6u << 20) << "about 16 MB without checkpoints";
  EXPECT_EQ(store.get_int("TotalCredits"), 3999);
}

// Values another tool wrote: wider than 32 bits, reals, bytes.
TEST_F(Store, ReadsForeignIntegerValuesAsWhatTheyMean) {
  {
    // The value column has no declared type, so SQLite keeps each value in the form it was
    // written. The block closes this connection before the store opens the file.
    Database raw(file());
    raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
    raw.exec(
        "INSERT INTO settings VALUES ('wide', 5000000000), ('low', -5000000000), "
        "('real', 1500.75), ('huge', 1e300), ('bytes', x'0102')");
  }
  SqliteStore store(file());
  struct Case {
    const char* key;
    int expected;
  };
  // Integers and reals out of range stop at the nearest int, 1500.75 loses its fraction, and bytes
  // are no number and give the default -1.
  for (const Case& c : {Case{"wide", INT_MAX}, Case{"low", INT_MIN}, Case{"real", 1500},
                        Case{"huge", INT_MAX}, Case{"bytes", -1}})
    EXPECT_EQ(store.get_int(c.key, -1), c.expected) << c.key;
  EXPECT_TRUE(logged_warning("5000000000"));
}

}  // namespace
}  // namespace engine
