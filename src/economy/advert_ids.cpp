/*
 * Builds the one record of advert identifiers from build macros, each falling back to an empty
 * string so the code compiles with none defined. The first ad_ids() call fills it and later calls
 * return the same object.
 */
#include "economy/advert_ids.hpp"

#ifndef SH_AD_APP_ID
#define SH_AD_APP_ID ""
#endif
#ifndef SH_AD_GAME_APP_ID
#define SH_AD_GAME_APP_ID ""
#endif
#ifndef SH_AD_BANNER_ID
#define SH_AD_BANNER_ID ""
#endif
#ifndef SH_AD_INTERSTITIAL_ID
#define SH_AD_INTERSTITIAL_ID ""
#endif
#ifndef SH_AD_REWARDED_ID
#define SH_AD_REWARDED_ID ""
#endif
#ifndef SH_AD_GAME_BANNER_ID
#define SH_AD_GAME_BANNER_ID ""
#endif
#ifndef SH_AD_GAME_INTERSTITIAL_ID
#define SH_AD_GAME_INTERSTITIAL_ID ""
#endif
#ifndef SH_AD_GAME_REWARDED_ID
#define SH_AD_GAME_REWARDED_ID ""
#endif

namespace game {

const AdIds& ad_ids() {
  // Filled by position, so the order must follow AdIds; every member is a string, so a swap would
  // still compile.
  static const AdIds ids{SH_AD_APP_ID,
                         SH_AD_GAME_APP_ID,
                         SH_AD_BANNER_ID,
                         SH_AD_INTERSTITIAL_ID,
                         SH_AD_REWARDED_ID,
                         SH_AD_GAME_BANNER_ID,
                         SH_AD_GAME_INTERSTITIAL_ID,
                         SH_AD_GAME_REWARDED_ID};
  return ids;
}

}  // namespace game
