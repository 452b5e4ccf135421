/*
 * Answers a bullet's strike with a random sound and up to three effects, and works out which
 * object the zone belongs to. OnHit() plays the sound first, then places the effects.
 * root_object() runs at creation and keeps its answer in RootObject, so later calls return it
 * without a search while that object remains.
 */
#include "platform/kits/bullet_hit_receiver.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/effect_spawn.hpp"

namespace engine {

void BulletHitReceiver::fields(Fields& f) {
  f("hitEffect", hitEffect)("hitEffectLifetime", hitEffectLifetime)("flowEffect", flowEffect)(
      "flowEffectLifetime", flowEffectLifetime)("decayEffect", decayEffect)(
      "decayDuration", decayDuration)("hitSounds", hitSounds)("hitSoundVolume", hitSoundVolume)(
      "RootObject", RootObject);
}

void BulletHitReceiver::on_created() { root_object(); }

SceneObject* BulletHitReceiver::root_object() {
  if (RootObject) return RootObject.get();
  SceneObject* o = &object();
  // Starts at this object, so the nearest match wins. The base reports_to() matches nothing, which
  // leads to the topmost parent below.
  for (SceneObject* up = o; up; up = up->parent())
    if (reports_to(*up)) return (RootObject = up).get();
  while (o->parent()) o = o->parent();
  RootObject = o;
  return o;
}

void BulletHitReceiver::OnHit(const RaycastHit& hit, Bullet& bullet) {
  play_hit_sound(hit.point);
  place_hit_effect(hit, bullet);
}

void BulletHitReceiver::play_hit_sound(const Vec3& point) {
  // With no sounds there is no valid index to draw.
  if (hitSounds.empty()) return;
  const int i = Random::instance().range(0, static_cast<int>(hitSounds.size()));
  play_clip_at_point(hitSounds[static_cast<std::size_t>(i)], point, hitSoundVolume);
}

SceneObject* BulletHitReceiver::place_hit_effect(const RaycastHit& hit, const Bullet& bullet) {
  // On the zone, so blood stays with the running animal.
  auto place = [&](const TemplateRef& t, const Vec3& facing, float life) {
    SceneObject* fx = spawn_effect(scene(), t, hit.point, facing, life);
    if (fx) fx->set_parent(&object(), true);
    return fx;
  };
  place(flowEffect, hit.normal, flowEffectLifetime);
  place(decayEffect, hit.normal, decayDuration);
  // Only this effect is returned: the result can be null although the flow or decay effect was
  // placed.
  return place(hitEffect, bullet.forward(), hitEffectLifetime);
}

ENGINE_REGISTER_COMPONENT(BulletHitReceiver);

}  // namespace engine
