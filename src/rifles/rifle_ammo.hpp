#pragma once
// The two ammunition classes of the scoped rifles: each names a magazine (in
// memory, on the shop manager, shared by every rifle of the class), its size
// and a stored reserve.
#include "economy/sniper_shop_manager.hpp"
#include "economy/stored_keys.hpp"

namespace game {

enum class AmmoClass { Automatic, SemiAutomatic };

struct RifleAmmo {
  int& magazine;
  int size;
  StoredCounter& reserve;
};

RifleAmmo ammo_of(SniperShopManager& shop, AmmoClass kind);
// The reserve's stored key for the class, as the shop manager names it.
const std::string& reserve_key(const SniperShopManager& shop, AmmoClass kind);

// What a finished reload leaves: the magazine is set (not topped up) to a full
// one while the reserve lasts, else to what is left of it.
struct AfterReload {
  int magazine;
  int reserve;
};
AfterReload after_reload(int size, int reserve);
void transfer_rounds(RifleAmmo ammo);

}  // namespace game
