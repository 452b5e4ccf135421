#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "platform/core/log.hpp"

using namespace engine;

namespace {

// The scene loads on a worker while the window's thread may warn of a missing font.
TEST(Log, KeepsEveryLineWrittenFromTwoThreadsAtOnce) {
  Log& log = Log::instance();
  const bool echo = log.echo();
  log.set_echo(false);
  log.clear();
  constexpr int kLines = 40000;
  std::latch both(2);
  auto write = [&](const char* who) {
    both.arrive_and_wait();
    for (int i = 0; i < kLines; ++i) log.info(std::string(who) + std::to_string(i));
  };
  std::thread worker(write, "worker ");
  write("window ");
  worker.join();
  EXPECT_EQ(log.lines().size(), 2u * kLines);
  EXPECT_TRUE(log.contains("worker 39999"));
  EXPECT_TRUE(log.contains("window 39999"));
  log.clear();
  log.set_echo(echo);
}

}  // namespace
