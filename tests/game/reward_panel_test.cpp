// The manager turns its advert component's paid videos into the reward panel,
// whose button pays into the one credits holder.
#include <gtest/gtest.h>

#include <memory>

#include "economy/credits.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

struct RewardPanel : ::testing::Test {
  engine::Engine e;
  SniperManager* manager = nullptr;
  Admanager* ads = nullptr;
  engine::SceneObject* panel = nullptr;

  void SetUp() override {
    engine::Log::instance().set_echo(false);
    // Installed before the manager and the advert component exist; TearDown takes it away again,
    // so nothing stored by one test reaches the next.
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    auto& o = e.scene().create_object("Manager");
    manager = &o.add_component<SniperManager>();
    ads = &o.add_component<Admanager>();
    panel = &e.scene().create_object("RewardPanel");
    manager->RewardPanel = panel;
    // RewardPanel is assigned after the manager was added, so a frame has to pass before the tests
    // look at it; the first test then expects the panel off.
    e.step(kFrame);
  }
  void TearDown() override {
    engine::install_settings(nullptr);
    engine::Log::instance().set_echo(true);
  }
  void run(double s) {
    // Adding 0.5 before the cast rounds to the nearest whole frame, so run(2) is 120 steps even if
    // the division lands slightly under 120.
    for (long i = 0, n = static_cast<long>(s / kFrame + 0.5); i < n; ++i) e.step(kFrame);
  }
  void watch_a_video() {
    run(2);
    ads->ShowRewardedAd();
    // The extra tenth of a second carries the clock past the video's own length, so the payment
    // has arrived when this returns.
    run(engine::ad_service().provider()->show_seconds + 0.1);
  }
};

TEST_F(RewardPanel, APaidVideoOpensItAndItsButtonPaysFiveHundred) {
  EXPECT_FALSE(panel->active_self()) << "off at start";
  watch_a_video();
  EXPECT_TRUE(panel->active_self());
  manager->Reward();
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(credits_balance().get(), 500);
  EXPECT_EQ(&SniperManager::TotalCredits, &credits_balance()) << "one holder";
}

// The game-over offer pays as it promises, without a panel over the game-over one.
TEST_F(RewardPanel, AVideoPaidAfterGameOverOpensNothingButPaysAtOnceAndSaysSo) {
  auto& popup = e.scene().create_object("Popup");
  popup.add_component<engine::Text>();
  popup.set_active(false);
  manager->popup = &popup;
  // GameEnd is static and outlives the fixture, so the test puts it back to false at its end.
  SniperManager::GameEnd = true;
  watch_a_video();
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(credits_balance().get(), 500);
  EXPECT_TRUE(popup.active_self());
  EXPECT_EQ(popup.get_component<engine::Text>()->text, "You Earned 500 Credits");
  SniperManager::GameEnd = false;
}

TEST_F(RewardPanel, AVideoClosedEarlyAtGameOverPaysNothing) {
  SniperManager::GameEnd = true;
  run(2);
  ads->ShowRewardedAd();
  run(1);
  engine::ad_service().showing()->close();
  // Another second after the close gives a late payment time to show up before the balance is
  // checked.
  run(1);
  EXPECT_EQ(credits_balance().get(), 0);
  SniperManager::GameEnd = false;
}

}  // namespace
}  // namespace game
