/*
 * Works out and applies a reload for either ammunition class. ammo_of binds references into the
 * shop manager, so transfer_rounds changes the manager's own counts though it takes its argument
 * by value.
 */
#include "rifles/rifle_ammo.hpp"

#include <algorithm>

namespace game {

RifleAmmo ammo_of(SniperShopManager& shop, AmmoClass kind) {
  if (kind == AmmoClass::Automatic)
    return {shop.Sniper_AutoBullet, shop.Sniper_AutoClipSize, shop.SBullet_1};
  return {shop.Sniper_SemiBullet, shop.Sniper_SemiClipSize, shop.SBullet_2};
}

const std::string& reserve_key(const SniperShopManager& shop, AmmoClass kind) {
  return kind == AmmoClass::Automatic ? shop.Bullet_1 : shop.Bullet_2;
}

AfterReload after_reload(int size, int reserve) {
  // A scene's odd size or a damaged store never takes a count below zero.
  size = std::max(size, 0);
  reserve = std::max(reserve, 0);
  // With size 5, a reserve of 12 leaves 5 and 7, and a reserve of 3 leaves 3 and 0.
  if (reserve >= size) return {size, reserve - size};
  return {reserve, 0};
}

void transfer_rounds(RifleAmmo ammo) {
  const AfterReload r = after_reload(ammo.size, ammo.reserve);
  ammo.magazine = r.magazine;
  ammo.reserve = r.reserve;
}

}  // namespace game
