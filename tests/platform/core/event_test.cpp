/*
 * Checks that a subscription lives as long as the token returned by subscribe, and that handlers
 * run in the order they subscribed.
 */
#include "platform/core/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Event;

TEST(Event, ReachesEveryHeldSubscriptionUntilItsTokenIsDropped) {
  Event<int, const std::string&> e;
  std::vector<std::string> got;
  auto a =
      e.subscribe([&](int n, const std::string& s) { got.push_back("a" + s + std::to_string(n)); });
  auto b =
      e.subscribe([&](int n, const std::string& s) { got.push_back("b" + s + std::to_string(n)); });
  e.emit(1, "x");
  b.reset();
  e.emit(2, "y");
  EXPECT_EQ(got, (std::vector<std::string>{"ax1", "bx1", "ay2"}));
  EXPECT_EQ(e.size(), 1u);
}

TEST(Event, AHandlerSubscribedWhileItIsRaisedWaitsForTheNextTime) {
  Event<> e;
  int late = 0;
  Event<>::Token inner;
  auto outer = e.subscribe([&] {
    // The guard subscribes the inner handler once, during the first emit, so it is called by the
    // second and late ends at 1.
    if (!inner) inner = e.subscribe([&] { ++late; });
  });
  e.emit();
  EXPECT_EQ(late, 0);
  e.emit();
  EXPECT_EQ(late, 1);
}

}  // namespace
