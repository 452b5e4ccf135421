/*
 * Turns a bullet's hit into weighted damage, a push along its flight and a distance for the linked
 * damage manager, then plays the sound and effect. The link comes from the fields or is looked up
 * at start, and without one only the sound and effect remain.
 */
#include "rifles/hit_zones.hpp"

#include "platform/core/numeric.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/physics/physics_world.hpp"

namespace game {

void HitZone::fields(engine::Fields& f) {
  // The base class's own fields are listed here too; without this call they would be left out.
  BulletHitReceiver::fields(f);
  f("Suffix", Suffix)("DamageMult", DamageMult)("damageManage", damageManage);
}

bool HitZone::reports_to(const engine::SceneObject& o) const {
  return o.get_component<DamageManager>() != nullptr;
}

void HitZone::on_start() {
  if (damageManage) return;
  if (engine::SceneObject* root = root_object())
    damageManage = root->get_component<DamageManager>();
}

std::int32_t HitZone::zone_damage(float mult, std::int32_t damage) {
  const float product = mult * static_cast<float>(damage);
  return engine::truncate_to_int(product);
}

void HitZone::OnHit(const engine::RaycastHit& hit, engine::Bullet& bullet) {
  // From where the bullet left the muzzle, wherever the camera is by now.
  const float distance = glm::distance(hit.point, bullet.shot_point());
  if (damageManage) {
    const engine::Vec3 push = bullet.forward() * static_cast<float>(bullet.hitForce);
    // At a weight of 3, a bullet of damage 10 passes on 30.
    damageManage->ApplyDamage(zone_damage(DamageMult, bullet.damage), push, distance, Suffix);
  }
  play_hit_sound(hit.point);
  place_hit_effect(hit, bullet);
}

ENGINE_REGISTER_COMPONENT(Hit_Body);
ENGINE_REGISTER_COMPONENT(Hit_Head);
ENGINE_REGISTER_COMPONENT(Hit_Bird);

}  // namespace game
