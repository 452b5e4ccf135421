// The local advert provider driven directly: loading after its delay, failures
// with their message, full-screen adverts with a countdown that the player
// watches to the end or closes, and the banner at the top left.
#include "platform/device/ad_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// Members are built in the order written, so the engine exists before ad_service() is called. The
// subscriptions capture this fixture and add to one shared list, which gives the order of events
// across all the adverts listened to.
struct Ads : ::testing::Test {
  Engine e;
  AdService& ads = ad_service();
  std::vector<std::string> events;

  void run(double s) {
    // Adding 0.5 rounds to the nearest whole frame: 0.1 s is 6 frames, even if the division gives
    // slightly less than 6.
    for (long i = 0, n = static_cast<long>(s / kFrame + 0.5); i < n; ++i) e.step(kFrame);
  }
  // Needs a provider, so a test that sets none must use a fixed time instead.
  double delay() const { return ads.provider()->load_delay; }
  double show_time() const { return ads.provider()->show_seconds; }
  // Records every event of an advert by name.
  void listen(FullScreenAd& ad, std::vector<AdEvent<>::Token>& keep) {
    keep.push_back(ad.opening.subscribe([this] { events.push_back("opening"); }));
    keep.push_back(ad.closed.subscribe([this] { events.push_back("closed"); }));
    failed_.push_back(ad.failed_to_load.subscribe(
        [this](const std::string& m) { events.push_back("failed: " + m); }));
  }
  std::vector<AdEvent<>::Token> tokens;
  std::vector<AdEvent<const std::string&>::Token> failed_;
  AdEvent<double, const std::string&>::Token rewarded_;

  // Each call subscribes again, so a test calls this once and keeps the reference; a second call
  // would record events twice.
  RewardBasedVideoAd& video() {
    RewardBasedVideoAd& v = ads.rewarded_video();
    listen(v, tokens);
    rewarded_ =
        v.rewarded.subscribe([this](double, const std::string&) { events.push_back("rewarded"); });
    return v;
  }
  // Gives the first command whose content contains the text. Every string contains the empty one,
  // so drawn("") is simply the first thing drawn. The result points into the draw list and is
  // meant to be read before the next step.
  const DrawCommand* drawn(const std::string& content) const {
    for (const DrawCommand& c : gui::draw_list().commands())
      if (c.content.find(content) != std::string::npos) return &c;
    return nullptr;
  }
  // A press and release of the mouse at an overlay point.
  void click_overlay(Vec2 p) {
    input().script().click(gui::gui_to_screen_point(p));
    // Two frames, so that both the press and the release are handled before the caller looks at
    // the result.
    e.step(kFrame);
    e.step(kFrame);
  }
  static Vec2 centre(const GuiRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST_F(Ads, AnAdvertLoadsAfterItsDelayAndShowsOnlyOnceLoaded) {
  RewardBasedVideoAd& v = video();
  v.load(AdRequest{}, "unit");
  // Asked for too early: the show is dropped, not kept for later, or "opening" would be recorded
  // once the load is done.
  v.show();
  run(delay() - 0.1);
  EXPECT_FALSE(v.is_loaded());
  EXPECT_TRUE(events.empty());
  run(0.2);
  EXPECT_TRUE(v.is_loaded());
  v.load(AdRequest{}, "unit");  // a loaded advert stays loaded
  EXPECT_TRUE(v.is_loaded());
  v.show();
  EXPECT_TRUE(v.is_showing());
  EXPECT_EQ(events, std::vector<std::string>{"opening"});
}

TEST_F(Ads, LoadsFailWithTheConfiguredMessage) {
  // Members not named here keep their defaults, so delay() still gives the usual wait.
  ads.set_provider(AdProvider{.fail_loads = true, .fail_message = "Network error"});
  RewardBasedVideoAd& v = video();
  auto interstitial = ads.create_interstitial("unit");
  listen(*interstitial, tokens);
  v.load(AdRequest{}, "unit");
  interstitial->load(AdRequest{});
  run(delay() + 0.1);
  EXPECT_FALSE(v.is_loaded());
  EXPECT_FALSE(interstitial->is_loaded());
  // Both adverts write to the same list, so two equal messages mean one failure each.
  EXPECT_EQ(std::count(events.begin(), events.end(), "failed: Network error"), 2);
}

TEST_F(Ads, WithNoProviderEveryRequestFailsAtOnceWithAMessage) {
  ads.set_provider(std::nullopt);
  RewardBasedVideoAd& v = video();
  auto interstitial = ads.create_interstitial("unit");
  listen(*interstitial, tokens);
  v.load(AdRequest{}, "unit");
  interstitial->load(AdRequest{});
  // No frame has run yet: without a provider the failure arrives inside load itself.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "failed: No advert provider reachable");
  auto banner = ads.create_banner("unit", kBannerSize, AdPosition::TopLeft);
  banner->load(AdRequest{});
  run(3);
  EXPECT_FALSE(banner->visible());
  EXPECT_EQ(ads.showing(), nullptr);
}

TEST_F(Ads, AFullScreenAdvertCoversTheScreenWithACountdownAndTakesThePresses) {
  // A button under the advert, over the whole screen.
  auto& canvas = e.scene().create_object("Canvas");
  canvas.add_component<Canvas>();
  canvas.add_component<UiRect>();
  auto& under = e.scene().create_object("Under", &canvas);
  under.add_component<UiRect>().fill_parent();
  under.add_component<Image>();
  int presses = 0;
  // Counts the presses that get through to the interface, to compare while the advert is up and
  // after it has gone.
  under.add_component<Button>().onClick.add_listener([&] { ++presses; });

  auto interstitial = ads.create_interstitial("unit");
  listen(*interstitial, tokens);
  interstitial->load(AdRequest{});
  run(delay() + 0.1);
  interstitial->show();
  e.step(kFrame);
  const Screen& s = screen();
  // The first command drawn is the advert's background, which has to span the whole screen.
  const DrawCommand* cover = drawn("");
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->rect, (GuiRect{0, 0, float(s.width), float(s.height)}));
  // With a show time of 5 seconds, for example, the label must read 5 one frame in and 3 after two
  // more seconds.
  const int seconds = static_cast<int>(show_time());
  EXPECT_NE(drawn("Advert ends in " + std::to_string(seconds)), nullptr);
  run(2);
  EXPECT_NE(drawn("Advert ends in " + std::to_string(seconds - 2)), nullptr);

  // The middle of the screen lies over the button and away from the close box, so the press must
  // neither reach the button nor end the advert.
  click_overlay({float(s.width) / 2, float(s.height) / 2});
  EXPECT_EQ(presses, 0) << "the advert takes the press";
  EXPECT_TRUE(interstitial->is_showing());
  // More than two seconds have already played, so another full show time is sure to pass the end.
  run(show_time());
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_EQ(drawn("Advert ends in"), nullptr);
  click_overlay({float(s.width) / 2, float(s.height) / 2});
  EXPECT_EQ(presses, 1) << "the interface has its presses back";
}

TEST_F(Ads, AVideoWatchedToItsEndIsRewardedBeforeItCloses) {
  RewardBasedVideoAd& v = video();
  v.load(AdRequest{}, "unit");
  run(delay() + 0.1);
  v.show();
  run(show_time() + 0.1);
  // The reward must come before the close, so that a listener to closed already knows whether it
  // was earned.
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "rewarded", "closed"}));
  // Showing uses the advert up; another show needs a new load.
  EXPECT_FALSE(v.is_loaded());
}

TEST_F(Ads, AVideoClosedEarlyByThePlayerIsNotRewarded) {
  RewardBasedVideoAd& v = video();
  v.load(AdRequest{}, "unit");
  run(delay() + 0.1);
  v.show();
  run(1);
  ASSERT_NE(drawn("Skip, no reward"), nullptr);
  click_overlay(centre(AdService::close_box()));
  EXPECT_FALSE(v.is_showing());
  // Runs past the moment the video would have ended, so a reward still given then would show in
  // the list.
  run(show_time());
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
}

// A plain advert can be closed from its first second; the video looks unlike it
// and says what it pays.
TEST_F(Ads, TheVideoLooksUnlikeAPlainAdvertAndSaysWhatItPays) {
  ads.set_provider(AdProvider{.reward_amount = 500, .reward_type = "Credits"});
  auto interstitial = ads.create_interstitial("unit");
  interstitial->load(AdRequest{});
  RewardBasedVideoAd& v = video();
  v.load(AdRequest{}, "unit");
  run(delay() + 0.1);
  interstitial->show();
  e.step(kFrame);
  const DrawCommand* plain = drawn("Advert");
  ASSERT_NE(plain, nullptr);
  // Copied, not pointed to, because it is compared after later frames have drawn other commands.
  const Color plain_colour = gui::draw_list().commands().front().color;
  EXPECT_NE(drawn("Close X"), nullptr);
  EXPECT_EQ(drawn("earn"), nullptr);
  // Only one frame has played since the show, so this also proves that a plain advert can be
  // closed straight away.
  click_overlay(centre(AdService::close_box()));
  ASSERT_EQ(ads.showing(), nullptr);

  v.show();
  e.step(kFrame);
  EXPECT_NE(drawn("Rewarded video"), nullptr);
  EXPECT_NE(drawn("Watch to the end to earn 500 Credits"), nullptr);
  EXPECT_NE(gui::draw_list().commands().front().color, plain_colour);
  EXPECT_EQ(drawn("Close X"), nullptr);
}

// Within the cap a loaded interstitial reports not loaded; videos, asked for
// by the player, are not capped.
TEST_F(Ads, TheFrequencyCapHoldsBackInterstitialsButNotVideos) {
  // The short show time lets the first advert finish well inside the cap, so what holds the second
  // back is the cap and not a busy screen.
  ads.set_provider(AdProvider{.show_seconds = 2, .interstitial_cap_seconds = 60});
  auto first = ads.create_interstitial("unit");
  auto second = ads.create_interstitial("unit");
  first->load(AdRequest{});
  second->load(AdRequest{});
  RewardBasedVideoAd& v = video();
  v.load(AdRequest{}, "unit");
  run(delay() + 0.1);
  ASSERT_TRUE(first->is_loaded()) << "nothing shown yet";
  first->show();
  run(3);
  EXPECT_FALSE(second->is_loaded());
  second->show();
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_TRUE(v.is_loaded());
  v.show();
  EXPECT_TRUE(v.is_showing());
  // The first was shown 3 s ago, so this stops at about 59.5 s, just inside the cap, and the next
  // second goes past it to 60.5. The video shown at 3 s must not restart the count, or the wait
  // would last until 63.
  run(60 - 3 - 0.5);
  EXPECT_FALSE(second->is_loaded());
  run(1);
  EXPECT_TRUE(second->is_loaded()) << "a minute after the first was shown";
}

TEST_F(Ads, AnInterstitialDroppedWhileOnScreenPlaysToItsEnd) {
  // As the manager does: on opening it drops the advert and asks for a fresh one.
  auto interstitial = ads.create_interstitial("unit");
  interstitial->load(AdRequest{});
  run(delay() + 0.1);
  int closes = 0;
  // Runs while the first advert is opening and replaces the pointer the test holds, so from then
  // on only the service can keep that advert alive.
  auto opening = interstitial->opening.subscribe([&] {
    interstitial->destroy();
    interstitial = ads.create_interstitial("unit");
    interstitial->load(AdRequest{});
  });
  // Taken before the show, while interstitial still points to the first advert; a weak pointer
  // watches it without keeping it alive.
  auto on_screen = std::weak_ptr<InterstitialAd>(interstitial);
  auto closed = interstitial->closed.subscribe([&] { ++closes; });
  interstitial->show();
  e.step(kFrame);
  ASSERT_NE(ads.showing(), nullptr);
  // The advert on screen is still the first one, while interstitial now holds its replacement.
  EXPECT_NE(ads.showing(), interstitial.get());
  run(show_time());
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_EQ(closes, 1);
  // One more frame for the service to let go of the finished advert; if anything still owned it,
  // the weak pointer would not have expired.
  e.step(kFrame);
  EXPECT_TRUE(on_screen.expired());
}

TEST_F(Ads, TheBannerSitsAtTheTopLeftOnceLoadedUntilHidden) {
  auto banner = ads.create_banner("unit", kBannerSize, AdPosition::TopLeft);
  banner->load(AdRequest{});
  // A single frame is shorter than the load delay, so the banner must not show yet.
  e.step(kFrame);
  EXPECT_FALSE(banner->visible());
  run(delay() + 0.1);
  ASSERT_TRUE(banner->visible());
  // With no full-screen advert up, the first command drawn is the banner itself.
  const DrawCommand* drawn_banner = drawn("");
  ASSERT_NE(drawn_banner, nullptr);
  EXPECT_EQ(drawn_banner->rect,
            (GuiRect{0, 0, float(kBannerSize.width), float(kBannerSize.height)}));
  banner->hide();
  e.step(kFrame);
  EXPECT_EQ(drawn("Advert"), nullptr);
}

}  // namespace
}  // namespace engine
