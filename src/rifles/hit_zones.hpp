#pragma once
// The hittable zones of an animal: a bullet on a zone's collider deals its
// damage, weighted by the zone, to the animal's hit points and tells it the
// zone's number, which picks the body it falls as. Every zone, on an animal or
// on scenery, plays its hit sound and effect.
#include <cstdint>

#include "animals/damage_manager.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"

namespace game {

class HitZone : public engine::BulletHitReceiver {
 public:
  std::int32_t Suffix = 0;
  float DamageMult = 1;
  engine::Ref<DamageManager> damageManage;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void OnHit(const engine::RaycastHit& hit, engine::Bullet& bullet) override;

  // The bullet's damage weighted by the zone, the product taken in single
  // precision and its fraction dropped: 7 x 1.5 is 10, 10 x 2.3 is 23.
  static std::int32_t zone_damage(float mult, std::int32_t damage);

 protected:
  HitZone(std::int32_t suffix, float mult) : Suffix(suffix), DamageMult(mult) {}
  // The zone belongs to the nearest object up its hierarchy with hit points.
  bool reports_to(const engine::SceneObject& o) const override;
};

class Hit_Body : public HitZone {
  ENGINE_COMPONENT(Hit_Body)
 public:
  Hit_Body() : HitZone(0, 1) {}
};

class Hit_Head : public HitZone {
  ENGINE_COMPONENT(Hit_Head)
 public:
  Hit_Head() : HitZone(DamageManager::kHeadZone, 3) {}
};

class Hit_Bird : public HitZone {
  ENGINE_COMPONENT(Hit_Bird)
 public:
  Hit_Bird() : HitZone(0, 1) {}
};

}  // namespace game
