#include "platform/device/dbus/desktop_notifications.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.hpp"

using namespace engine;

namespace {

// The bus is asked for at the first notification shown; an address that leads
// nowhere stands for a machine without a session bus (and is never autolaunched).
TEST(DesktopNotifications, WithoutASessionBusNothingIsShownAndTheLogSaysSoOnce) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sniper-hunt-test-bus", 1);
  Log::instance().set_echo(false);
  Log::instance().clear();
  auto presenter = make_desktop_notifications({"Sniper Hunt", ""});
  ASSERT_NE(presenter, nullptr);
  EXPECT_TRUE(Log::instance().lines().empty()) << "nothing asked of the bus before a notification";
  presenter->remove(7);  // before any was shown
  Notification n;
  n.title = "Come back";
  EXPECT_FALSE(presenter->show(1, n, {}));
  EXPECT_FALSE(presenter->show(2, n, {}));
  presenter->remove(1);
  const auto& lines = Log::instance().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const LogLine& l) { return l.text.find("no session bus") == 0; }),
            1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
