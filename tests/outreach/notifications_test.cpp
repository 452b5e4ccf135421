// The game's notices over a run: the start notice, what each pause or resume
// makes of the last notification, the received line, and a reload.
#include <gtest/gtest.h>

#include <memory>

#include "outreach/mobile_notification_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/device/notification_service.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"

namespace game {
namespace {

using engine::NotificationStatus;
constexpr double kFrame = 1.0 / 60;

struct Shown {
  int id;
  std::string title;
};

// Stands in for the device's notification display. The service takes ownership of the presenter,
// so it writes into the fixture's vectors, where the tests can still read the results.
class RecordingPresenter : public engine::NotificationPresenter {
 public:
  explicit RecordingPresenter(std::vector<Shown>& shown, std::vector<int>& removed)
      : shown_(shown), removed_(removed) {}
  bool show(int id, const engine::Notification& n, const engine::NotificationChannel&) override {
    shown_.push_back({id, n.title});
    return true;
  }
  void remove(int id) override { removed_.push_back(id); }

 private:
  std::vector<Shown>& shown_;
  std::vector<int>& removed_;
};

struct Notices : ::testing::Test {
  engine::Engine e;
  std::vector<Shown> shown;
  std::vector<int> removed;
  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::Log::instance().clear();
    // A fresh in-memory store for each test, so no setting carries over to the next.
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    service().set_presenter(std::make_unique<RecordingPresenter>(shown, removed));
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }
  engine::NotificationService& service() { return e.service<engine::NotificationService>(); }
  // Goes through load_scene rather than filling the scene directly, so that calling it twice acts
  // as a restart. The step afterwards lets the manager start, which is when it schedules its
  // notice.
  void load() {
    e.load_scene("notices", [](engine::Scene& s) {
      engine::load_scene_json(
          s,
          {{"objects",
            {{{"name", "N"}, {"components", {{{"type", "MobileNotificationManager"}}}}}}}},
          "notices");
    });
    e.step(kFrame);
  }
  // Looked up anew on each call, because a reload replaces the component and would leave a kept
  // reference dangling.
  MobileNotificationManager& manager() {
    return *e.scene().find("N")->get_component<MobileNotificationManager>();
  }
  // Unscaled time also advances while the game is paused, and some tests wait in that state.
  void run_until(double t) {
    while (e.time().unscaled_time < t) e.step(kFrame);
  }
  std::size_t received_lines() {
    std::size_t n = 0;
    for (auto& l : engine::Log::instance().lines())
      n += l.text.starts_with("Notification received : ");
    return n;
  }
};

TEST_F(Notices, StartRegistersTheChannelAndSchedulesTheUpdateNoticeTenSecondsOn) {
  load();
  const auto& channel = manager().defaultNotificationChannel;
  EXPECT_EQ(channel.id, "default_channel");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "For Generic notifications");
  EXPECT_EQ(channel.importance, engine::NotificationImportance::Default);
  EXPECT_EQ(service().status(manager().last_identifier()), NotificationStatus::Scheduled);
  // Checked just before and just after ten seconds, which pins the delay to within a fifth of a
  // second.
  run_until(9.9);
  EXPECT_TRUE(shown.empty());
  run_until(10.1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Brakemoor");
  EXPECT_EQ(service().status(manager().last_identifier()), NotificationStatus::Delivered);
}

TEST_F(Notices, APauseWithinTenSecondsShowsTheReminderAtOnceAndNeverTheNotice) {
  load();
  run_until(3);
  e.set_paused(true);
  e.step(kFrame);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Reminder Notification!");
  // Runs past the ten-second mark, where the start notice would have appeared had it not been
  // replaced by the reminder.
  run_until(12);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Notices, PauseThenResumeRemovesTheDeliveredReminder) {
  load();
  run_until(3);
  e.set_paused(true);
  e.step(kFrame);
  // Read after the pause, since the reminder is now the last notification; the id must be taken
  // before the resume removes it.
  const int id = manager().last_identifier();
  run_until(4);
  e.set_paused(false);
  EXPECT_EQ(removed, std::vector<int>{id});
  EXPECT_EQ(service().status(id), NotificationStatus::Absent);
}

TEST_F(Notices, AfterTheNoticeIsDeliveredPausesRemoveItThenScheduleATestNotification) {
  load();
  run_until(12);
  const int notice = manager().last_identifier();
  e.set_paused(true);
  // The notice was delivered at about 10 seconds, so a pause at 12 finds it shown and takes it
  // down at once, without waiting for a frame.
  EXPECT_EQ(removed, std::vector<int>{notice});
  e.set_paused(false);
  EXPECT_NE(manager().last_identifier(), notice);
  EXPECT_EQ(service().status(manager().last_identifier()), NotificationStatus::Scheduled);
  // Ten seconds after the pause at 12 gives 22, so the test notification has been shown by 22.1.
  run_until(22.1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].title, "Test Notification!");
}

TEST_F(Notices, NothingHappensWhereNotificationsAreUnavailableOrBeforeStart) {
  service().set_available(false);
  // No manager exists yet, so this pause has nobody to act on it and must pass without harm.
  e.set_paused(true);  // before any scene: nothing to ask
  load();
  e.set_paused(true);
  e.set_paused(false);
  run_until(12);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(service().status(manager().last_identifier()), NotificationStatus::Unavailable);
}

TEST_F(Notices, EachArrivalIsLoggedOnceEvenAfterReloads) {
  load();
  load();  // a restart
  run_until(12);
  const int own = manager().last_identifier();
  service().register_channel({"other", "Other", "", engine::NotificationImportance::Low});
  // Due at the current time, so the single step below is enough to deliver it. It comes from
  // another channel, yet the manager logs it too, as it reports arrivals that are not its own.
  service().send({"Other", "From elsewhere", "", "", service().now()}, "other");
  e.step(kFrame);
  // Two notices (one per start) and the other component's, each logged once.
  EXPECT_EQ(received_lines(), 3u);
  // The id is that of the second load's notice. If the first manager were still listening after
  // the reload, the three arrivals would give six lines instead of three.
  EXPECT_TRUE(engine::Log::instance().contains("Notification received : " + std::to_string(own) +
                                               "\n\n Notification received: \n .Title: Brakemoor"
                                               "\n .Body: Update Is Available\n .Channel: "
                                               "default_channel"));
}

TEST_F(Notices, AnOpeningNotificationIsLogged) {
  // Must be set before the scene loads, because the manager looks for an opening notification when
  // it starts.
  service().set_launch_intent(engine::Notification{"Brakemoor", "Update Is Available", "", "", 0});
  load();
  EXPECT_TRUE(engine::Log::instance().contains("App was opened with notification!"));
}

}  // namespace
}  // namespace game
