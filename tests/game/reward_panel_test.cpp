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
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    auto& o = e.scene().create_object("Manager");
    manager = &o.add_component<SniperManager>();
    ads = &o.add_component<Admanager>();
    panel = &e.scene().create_object("RewardPanel");
    manager->RewardPanel = panel;
    e.step(kFrame);
  }
  void TearDown() override {
    engine::install_settings(nullptr);
    engine::Log::instance().set_echo(true);
  }
  void run(double s) {
    for (long i = 0, n = static_cast<long>(s / kFrame + 0.5); i < n; ++i) e.step(kFrame);
  }
  void watch_a_video() {
    run(2);
    ads->ShowRewardedAd();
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

TEST_F(RewardPanel, AVideoPaidAfterGameOverOpensNothing) {
  SniperManager::GameEnd = true;
  watch_a_video();
  EXPECT_FALSE(panel->active_self());
  SniperManager::GameEnd = false;
}

}  // namespace
}  // namespace game
