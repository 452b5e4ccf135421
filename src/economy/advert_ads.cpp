#include "economy/advert_ads.hpp"

#include <cmath>

#include "economy/advert_ids.hpp"
#include "economy/credits.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/text.hpp"

namespace game {

namespace {
constexpr int kVideoReward = 500;

std::string decimal(double v) {
  // Whole amounts print without a fraction, as the service reports them.
  if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}
}  // namespace

// ---- rewarded videos ----------------------------------------------------------

void RewardBasedVideoAds::describe(engine::ClassBuilder& b) {
  b.on("RequestRewardBasedVideo", &RewardBasedVideoAds::RequestRewardBasedVideo);
}

void RewardBasedVideoAds::fields(engine::Fields& f) { f("popup", popup); }

void RewardBasedVideoAds::on_start() {
  rewardBasedVideo = &engine::ad_service().rewarded_video();
  engine::RewardBasedVideoAd& v = *rewardBasedVideo;
  failed_ = v.failed_to_load.subscribe([](const std::string& message) {
    engine::log_info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  });
  opened_ =
      v.opening.subscribe([] { engine::log_info("HandleRewardBasedVideoOpened event received"); });
  started_ =
      v.started.subscribe([] { engine::log_info("HandleRewardBasedVideoStarted event received"); });
  rewarded_ = v.rewarded.subscribe(
      [this](double amount, const std::string& type) { HandleRewarded(amount, type); });
  closed_ = v.closed.subscribe([this] { HandleClosed(); });
  left_ = v.left_application.subscribe(
      [] { engine::log_info("HandleRewardBasedVideoLeftApplication event received"); });
  RequestRewardBasedVideo();
}

void RewardBasedVideoAds::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->load(engine::AdRequest{}, ad_ids().rewarded);
  // Loading finishes later: this shows what an earlier request loaded.
  if (rewardBasedVideo->is_loaded()) rewardBasedVideo->show();
}

void RewardBasedVideoAds::HandleRewarded(double amount, const std::string& type) {
  // The service's amount is only reported; the reward is fixed.
  credits_balance() += kVideoReward;
  engine::log_info("HandleRewardBasedVideoRewarded event received for " + decimal(amount) + " " +
                   type);
}

void RewardBasedVideoAds::HandleClosed() {
  engine::log_info("HandleRewardBasedVideoClosed event received");
  if (popup) {
    popup->object().set_active(true);
    popup->text = "You Did Not Complete The Video";
  }
  start_routine(HidePopup());
}

engine::Routine RewardBasedVideoAds::HidePopup() {
  co_await engine::wait_seconds(1.5);
  if (popup) popup->object().set_active(false);
}

// ---- full-screen adverts ------------------------------------------------------

engine::Ref<InterstitialAds> InterstitialAds::Instance;

void InterstitialAds::describe(engine::ClassBuilder& b) {
  b.on("ShowInterstitialAd", &InterstitialAds::ShowInterstitialAd);
}

void InterstitialAds::on_created() { Instance = this; }

void InterstitialAds::on_start() {
  engine::ad_service().initialize(ad_ids().app_id);
  load_next();
}

// A freshly created advert is never loaded at once, so a press shows the one
// loaded since the last press, and only then starts loading the next.
void InterstitialAds::ShowInterstitialAd() {
  if (interstitial && interstitial->is_loaded()) {
    interstitial->show();
    // The one on screen is spent: the next starts loading now, so a press
    // after its load time shows it.
    load_next();
    return;
  }
  load_next();
  if (interstitial->is_loaded()) interstitial->show();
}

void InterstitialAds::load_next() {
  interstitial = engine::ad_service().create_interstitial(ad_ids().interstitial);
  interstitial->load(engine::AdRequest{});
}

// ---- banner -------------------------------------------------------------------

void BannerAd::describe(engine::ClassBuilder& b) {
  b.on("RequestBanner", &BannerAd::RequestBanner);
}

void BannerAd::on_start() {
  engine::ad_service().initialize(ad_ids().app_id);
  RequestBanner();
}

void BannerAd::RequestBanner() {
  bannerView = engine::ad_service().create_banner(ad_ids().banner, engine::kBannerSize,
                                                  engine::AdPosition::TopLeft);
  bannerView->load(engine::AdRequest{});
}

ENGINE_REGISTER_COMPONENT(RewardBasedVideoAds);
ENGINE_REGISTER_COMPONENT(InterstitialAds);
ENGINE_REGISTER_COMPONENT(BannerAd);

}  // namespace game
