// Advert flows through the local provider: loads, shows, rewards and closes
// stepped by game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "economy/admanager.hpp"
#include "economy/advert_ads.hpp"
#include "economy/credits.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// The advert service, the settings and the log are reached through global functions, so SetUp
// replaces or clears them for each test, while the engine is a new member each time. Adverts
// advance only when a test steps the engine, so no test waits in real time.
struct Ads : ::testing::Test {
  engine::Engine e;
  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::Log::instance().clear();
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    // With a cap of zero, tests can open full-screen adverts a few seconds apart.
    engine::ad_service().set_provider(engine::AdProvider{.interstitial_cap_seconds = 0});
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }
  void run(double s) {
    // Adding 0.5 rounds to the nearest whole frame, so 2 s gives 120 steps even if the division
    // lands just under 120.
    for (long i = 0, n = static_cast<long>(s / kFrame + 0.5); i < n; ++i) e.step(kFrame);
  }
  // Counts the log lines that contain the text anywhere, from the clearing in SetUp onwards.
  int count(const std::string& line) {
    const auto& lines = engine::Log::instance().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
      return std::string(l.text).find(line) != std::string::npos;
    }));
  }
  engine::RewardBasedVideoAd& video() { return engine::ad_service().rewarded_video(); }
  // The step gives the new component its first frame, so a test gets it already started.
  Admanager& with_admanager() {
    auto& a = e.scene().create_object("Manager").add_component<Admanager>();
    e.step(kFrame);
    return a;
  }
  RewardBasedVideoAds& with_video_component() {
    auto& o = e.scene().create_object("Videos");
    auto& label = e.scene().create_object("Popup");
    auto& c = o.add_component<RewardBasedVideoAds>();
    // Set before the first step, so the label is in place for whatever the component does as it
    // starts.
    c.popup = &label.add_component<engine::Text>();
    e.step(kFrame);
    return c;
  }
  // The extra 0.1 s carries the run past the closing frame. It reads the provider's show time, so
  // a provider must be set.
  void watch_to_end() { run(engine::ad_service().provider()->show_seconds + 0.1); }
};

TEST_F(Ads, ShowingBeforeAnythingLoadedOnlyLogs) {
  Admanager& a = with_admanager();
  a.ShowRewardedAd();
  a.ShowFullScreenAd();
  EXPECT_EQ(count("Rewarded ad not loaded"), 1);
  EXPECT_EQ(count("Full screen ad not loaded"), 1);
  EXPECT_EQ(engine::ad_service().showing(), nullptr);
}

TEST_F(Ads, WithNoProviderEveryRequestFailsWithAMessageAndPaysNothing) {
  engine::ad_service().set_provider(std::nullopt);
  credits_balance() = 7;
  RewardBasedVideoAds& c = with_video_component();
  c.RequestRewardBasedVideo();
  run(3);
  // Two failures for one explicit request: the component also asks for a video when it starts.
  EXPECT_EQ(count("HandleRewardBasedVideoFailedToLoad event received with message: "), 2);
  EXPECT_EQ(credits_balance().get(), 7);
}

TEST_F(Ads, ACompletedVideoPaysExactlyFiveHundredHoweverManyWereRequested) {
  RewardBasedVideoAds& c = with_video_component();
  // Together with the request made at start-up, five have been asked for by the time one loads,
  // yet the balance must rise by 500 once. The "10 coins" in the log is the provider's reward, not
  // what the game pays.
  for (int i = 0; i < 4; ++i) c.RequestRewardBasedVideo();
  run(2);
  ASSERT_TRUE(video().is_loaded());
  c.RequestRewardBasedVideo();  // shows the loaded one
  ASSERT_TRUE(video().is_showing());
  watch_to_end();
  EXPECT_EQ(credits_balance().get(), 500);
  EXPECT_EQ(count("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
  EXPECT_EQ(c.popup->text, "You Did Not Complete The Video");
  EXPECT_TRUE(c.popup->object().active_self());
  run(1.5);
  EXPECT_FALSE(c.popup->object().active_self());
}

TEST_F(Ads, AVideoClosedEarlyPaysNothingAndShowsThePopup) {
  RewardBasedVideoAds& c = with_video_component();
  run(2);
  c.RequestRewardBasedVideo();
  run(1);
  // The checks follow without another step, so the closed handlers must run inside close() itself.
  video().close();
  EXPECT_EQ(credits_balance().get(), 0);
  EXPECT_EQ(count("HandleRewardBasedVideoClosed event received"), 1);
  EXPECT_TRUE(c.popup->object().active_self());
}

TEST_F(Ads, AFullScreenAdvertPlaysToItsEndWhileTheNextOneLoads) {
  Admanager& a = with_admanager();
  run(2);
  a.ShowFullScreenAd();
  // The manager swaps fullScreenAd for a new object as soon as the advert opens, so this pointer
  // is the way to tell whether the old one is still on screen.
  const engine::FullScreenAd* on_screen = engine::ad_service().showing();
  ASSERT_NE(on_screen, nullptr);
  EXPECT_NE(on_screen, a.fullScreenAd.get()) << "a fresh one is asked for at the opening";
  run(1);
  EXPECT_EQ(engine::ad_service().showing(), on_screen);
  watch_to_end();
  EXPECT_EQ(engine::ad_service().showing(), nullptr);
  run(2);
  a.ShowFullScreenAd();
  EXPECT_NE(engine::ad_service().showing(), nullptr);
  // Covers both presses: the second found the advert that loaded after the first opened.
  EXPECT_EQ(count("Full screen ad not loaded"), 0);
}

// The advert loaded while one was on screen is dropped when that one closes,
// and a fresh one asked for.
TEST_F(Ads, AClosedFullScreenAdvertReplacesTheOneLoadedDuringIt) {
  Admanager& a = with_admanager();
  run(2);
  a.ShowFullScreenAd();
  run(2);
  // A weak pointer does not keep the dropped advert alive. A raw address could match the new
  // advert by chance if the memory were used again.
  std::weak_ptr<engine::InterstitialAd> loaded_during = a.fullScreenAd;
  ASSERT_TRUE(a.fullScreenAd->is_loaded());
  engine::ad_service().showing()->close();
  EXPECT_NE(a.fullScreenAd.get(), loaded_during.lock().get());
  EXPECT_FALSE(a.fullScreenAd->is_loaded()) << "the new one is still loading";
  run(2);
  a.ShowFullScreenAd();
  EXPECT_NE(engine::ad_service().showing(), nullptr);
}

TEST_F(Ads, EveryHandlerRunsOncePerEventAfterManyVideos) {
  Admanager& a = with_admanager();
  // Counts through the manager's own event, apart from the credits that the video component pays.
  int paid = 0;
  a.videoRewarded.add([&] { ++paid; });
  RewardBasedVideoAds& c = with_video_component();
  for (int i = 0; i < 3; ++i) {
    run(2);
    Admanager::instance->ShowRewardedAd();
    watch_to_end();
  }
  // One handler from each of the two components. Subscribing again for each video would make these
  // sizes grow and pay more than 3 * 500 = 1500.
  EXPECT_EQ(video().rewarded.size(), 2u);
  EXPECT_EQ(video().closed.size(), 2u);
  EXPECT_EQ(count("HandleRewardBasedVideoOpened event received"), 3);
  EXPECT_EQ(count("HandleRewardBasedVideoClosed event received"), 3);
  EXPECT_EQ(paid, 3);
  EXPECT_EQ(credits_balance().get(), 1500);
  (void)c;
}

// The advert a press asks for loads later; a press must show the one loaded
// since start-up or the last press, not only a fresh one that never is.
TEST_F(Ads, TheInterstitialButtonShowsTheAdvertLoadedSinceTheLastPress) {
  auto& o = e.scene().create_object("Adverts");
  auto& ads = o.add_component<InterstitialAds>();
  // Gives the advert requested at start-up time to load, so that the first press has one to show.
  run(2);
  for (int press = 0; press < 3; ++press) {
    ads.ShowInterstitialAd();
    ASSERT_NE(engine::ad_service().showing(), nullptr) << "press " << press;
    watch_to_end();  // the next one loaded meanwhile
  }
}

TEST_F(Ads, TheBannerSitsAtTheTopLeftOnceLoaded) {
  auto& o = e.scene().create_object("Banner");
  o.add_component<BannerAd>();
  run(2);
  auto banners = engine::ad_service().banners();
  // Exactly one, so the component must not ask for a second banner while the first loads.
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_TRUE(banners[0]->visible());
  EXPECT_EQ(banners[0]->position(), engine::AdPosition::TopLeft);
}

}  // namespace
}  // namespace game
