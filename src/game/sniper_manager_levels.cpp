#include "game/level_table.hpp"
#include "game/sniper_manager.hpp"
#include "game/sounds.hpp"

namespace game {

void SniperManager::describe_level_choice(engine::ClassBuilder& b) {
  // The level panel's buttons: ActivateLevel_1 ... ActivateLevel_16.
  for (int n = 1; n <= kLevelCount; ++n)
    b.on("ActivateLevel_" + std::to_string(n), [n](engine::Component& c, const engine::Arg&) {
      static_cast<SniperManager&>(c).ActivateLevel(n);
    });
}

void SniperManager::ActivateLevel(int n) {
  if (n < 1 || n > kLevelCount) return;
  // Only the level chosen last stays selected: a flag left over from an
  // earlier choice would otherwise decide the animals of the hunt.
  for (int i = 1; i <= kLevelCount; ++i) levelManager.level(i).selected = (i == n);
  maxEnemyInScene = level_row(n).mostLive;
  currentLevelEnemyDesired = levelManager.level(n).animalCount + kExtraSpawns;
  play_sound("ButtonPress");
  start_routine(DeactivateLevelPanel());
  ShowInrstitialAd();
}

}  // namespace game
