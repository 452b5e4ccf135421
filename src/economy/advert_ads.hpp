/*
 * Puts adverts behind named button actions, with a first load begun as each component starts. The
 * rewarded component subscribes to the service's shared video object before its first request, so
 * that request's events reach it. The other two initialise the service with the app id before
 * creating an advert of their own.
 */
#pragma once
// The button-bound advert components: rewarded videos with their 500-credit
// reward, full-screen adverts on request, and the top-left banner.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/device/ad_service.hpp"

namespace engine {
class Text;
}

namespace game {

class RewardBasedVideoAds : public engine::Component {
  ENGINE_COMPONENT(RewardBasedVideoAds)
 public:
  engine::Ref<engine::Text> popup;

  void RequestRewardBasedVideo();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_start() override;

 private:
  void HandleRewarded(double amount, const std::string& type);
  void HandleClosed();
  engine::Routine HidePopup();
  // Not owned: it points at the service's own object. It stays null until on_start, and
  // RequestRewardBasedVideo does nothing while it is null.
  engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  engine::AdEvent<const std::string&>::Token failed_;
  engine::AdEvent<>::Token opened_, started_, closed_, left_;
  engine::AdEvent<double, const std::string&>::Token rewarded_;
};

class InterstitialAds : public engine::Component {
  ENGINE_COMPONENT(InterstitialAds)
 public:
  static engine::Ref<InterstitialAds> Instance;
  // Replaced by load_next with a new advert each time.
  std::shared_ptr<engine::InterstitialAd> interstitial;

  void ShowInterstitialAd();

  static void describe(engine::ClassBuilder& b);
  void on_created() override;
  void on_start() override;

 private:
  void load_next();
};

class BannerAd : public engine::Component {
  ENGINE_COMPONENT(BannerAd)
 public:
  std::shared_ptr<engine::BannerView> bannerView;

  void RequestBanner();

  static void describe(engine::ClassBuilder& b);
  void on_start() override;
};

}  // namespace game
