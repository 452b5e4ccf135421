#pragma once
// The game manager's own adverts: a full-screen advert when a panel opens, the
// banner, and the rewarded video whose pay-out the manager turns into its
// reward panel (it subscribes to videoRewarded).
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/ref.hpp"
#include "platform/device/ad_service.hpp"

namespace game {

class Admanager : public engine::Component {
  ENGINE_COMPONENT(Admanager)
 public:
  static engine::Ref<Admanager> instance;
  std::string appID;
  std::shared_ptr<engine::BannerView> bannerView;
  std::string bannerID;
  std::shared_ptr<engine::InterstitialAd> fullScreenAd;
  std::string fullScreenAdID;
  engine::RewardBasedVideoAd* rewardedAd = nullptr;
  std::string rewardedAdID;
  // Raised when one of this component's rewarded videos pays out.
  engine::EventList<> videoRewarded;

  Admanager();
  void ShowFullScreenAd();
  void ShowRewardedAd();
  void RequestBanner();
  void HideBanner();
  void RequestFullScreenAd();
  void RequestRewardedAd();

  static void describe(engine::ClassBuilder& b);
  void on_created() override;
  void on_start() override;

 private:
  void FullScreenAdChanged();
  void HandleRewarded();
  engine::AdEvent<>::Token fullScreenClosed_, fullScreenOpening_, shownClosed_;
  engine::AdEvent<>::Token loaded_, closed_;
  engine::AdEvent<const std::string&>::Token failed_;
  engine::AdEvent<double, const std::string&>::Token rewarded_;
};

}  // namespace game
