#pragma once
// The sharing and rating panel: share a line about a game, rate it, open the
// store pages of the maker's other games. One panel per game, differing only in
// its own page and the list it links to.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace game {

class ShareAndRate : public engine::Component {
 public:
  void OnAndroidTextSharingClick();
  void OniOSTextSharingClick() {}
  void RateUs();
  void GoToQuillfen();
  void GoToZephyrine();
  void GoToDrumlet();
  void GoToBrakemoor();

  static void describe(engine::ClassBuilder& b);
  const std::string& share_subject() const { return subject; }
  const std::string& share_body() const { return body; }

 protected:
  explicit ShareAndRate(std::string own_page);

 private:
  engine::Routine ShareText();
  std::string subject = "The Most Loveable Game";
  std::string body;
};

class ShareAndRateVelkrin : public ShareAndRate {
  ENGINE_COMPONENT(ShareAndRateVelkrin)
 public:
  ShareAndRateVelkrin();
  void GoToOskadel();
  static void describe(engine::ClassBuilder& b);
};

class ShareAndRateOskadel : public ShareAndRate {
  ENGINE_COMPONENT(ShareAndRateOskadel)
 public:
  ShareAndRateOskadel();
  void GoToVelkrin();
  static void describe(engine::ClassBuilder& b);
};

}  // namespace game
