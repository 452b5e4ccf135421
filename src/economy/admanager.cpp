#include "economy/admanager.hpp"

#include "economy/advert_ids.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace game {

engine::Ref<Admanager> Admanager::instance;

Admanager::Admanager()
    : appID(ad_ids().game_app_id),
      bannerID(ad_ids().game_banner),
      fullScreenAdID(ad_ids().game_interstitial),
      rewardedAdID(ad_ids().game_rewarded) {}

void Admanager::describe(engine::ClassBuilder& b) {
  b.on("ShowFullScreenAd", &Admanager::ShowFullScreenAd)
      .on("ShowRewardedAd", &Admanager::ShowRewardedAd)
      .on("RequestBanner", &Admanager::RequestBanner)
      .on("HideBanner", &Admanager::HideBanner);
}

void Admanager::on_created() {
  if (instance) {
    scene().remove(*this);
    return;
  }
  instance = this;
}

void Admanager::on_start() {
  engine::ad_service().initialize(appID);
  RequestFullScreenAd();
  RequestBanner();
  rewardedAd = &engine::ad_service().rewarded_video();
  RequestRewardedAd();
}

void Admanager::RequestBanner() {
  bannerView = engine::ad_service().create_banner(bannerID, engine::kBannerSize,
                                                  engine::AdPosition::TopLeft);
  bannerView->load(engine::AdRequest{});
}

void Admanager::HideBanner() {
  if (bannerView) bannerView->hide();
}

void Admanager::RequestFullScreenAd() {
  fullScreenAd = engine::ad_service().create_interstitial(fullScreenAdID);
  fullScreenClosed_ = fullScreenAd->closed.subscribe([this] { FullScreenAdChanged(); });
  fullScreenOpening_ = fullScreenAd->opening.subscribe([this] {
    // Its close must still reach us once the next advert has replaced it.
    shownClosed_ = fullScreenClosed_;
    FullScreenAdChanged();
  });
  fullScreenAd->load(engine::AdRequest{});
}

// A fresh advert starts loading as soon as one is shown (the one on screen
// plays on inside the service), and again when it closes: what loaded during
// the show is dropped for a new one.
void Admanager::FullScreenAdChanged() {
  if (fullScreenAd) fullScreenAd->destroy();
  RequestFullScreenAd();
}

void Admanager::ShowFullScreenAd() {
  if (fullScreenAd && fullScreenAd->is_loaded()) {
    fullScreenAd->show();
  } else {
    engine::log_info("Full screen ad not loaded");
  }
}

void Admanager::RequestRewardedAd() {
  if (!rewardedAd) return;
  // Subscriptions end with the component (the tokens), so a reload adds none.
  if (!loaded_) {
    loaded_ = rewardedAd->loaded.subscribe([] {});
    failed_ = rewardedAd->failed_to_load.subscribe([](const std::string&) {});
    rewarded_ =
        rewardedAd->rewarded.subscribe([this](double, const std::string&) { HandleRewarded(); });
    closed_ = rewardedAd->closed.subscribe([this] { RequestRewardedAd(); });
  }
  rewardedAd->load(engine::AdRequest{}, rewardedAdID);
}

void Admanager::HandleRewarded() {
  videoRewarded.raise();
  RequestRewardedAd();
}

void Admanager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->is_loaded()) {
    rewardedAd->show();
  } else {
    engine::log_info("Rewarded ad not loaded");
  }
}

ENGINE_REGISTER_COMPONENT(Admanager);

}  // namespace game
