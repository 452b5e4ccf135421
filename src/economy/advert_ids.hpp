#pragma once
// The advertising identifiers: settings of the build (the SH_AD_* cache
// variables in this folder's CMakeLists.txt). The button-bound adverts use one
// set, the game manager's advert component the other.
#include <string>

namespace game {

struct AdIds {
  std::string app_id, game_app_id;
  std::string banner, interstitial, rewarded;
  std::string game_banner, game_interstitial, game_rewarded;
};
const AdIds& ad_ids();

}  // namespace game
