#pragma once
// The base of every bullet hit receiver: what a zone of a target does when a
// bullet strikes its collider. The base plays one of its hit sounds and places
// its effects, each on the zone so it moves with it; the game's receivers
// override OnHit to deal damage first.
//
// RootObject is the object the zone belongs to. Left unset, it becomes the
// nearest object up the hierarchy (this one included) that carries what the
// receiver reports to, or else the hierarchy's root: a pooled animal sits under
// its pool's holder, and the holder must never take the hit.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class Bullet;
class SceneObject;
struct RaycastHit;

class BulletHitReceiver : public Component {
  ENGINE_COMPONENT(BulletHitReceiver)
 public:
  TemplateRef hitEffect;  // turned along the flight
  float hitEffectLifetime = 2;
  TemplateRef flowEffect;  // out of the wound, along its normal (blood running)
  float flowEffectLifetime = 4;
  TemplateRef decayEffect;  // left on the surface (a mark that fades)
  float decayDuration = 8;
  std::vector<std::string> hitSounds;  // one is picked at random; none: silent
  float hitSoundVolume = 1;
  Ref<SceneObject> RootObject;

  void fields(Fields& f) override;
  void on_created() override;

  // Called by the bullet kit once per hit of a bullet on this collider.
  virtual void OnHit(const RaycastHit& hit, Bullet& bullet);

  void play_hit_sound(const Vec3& point);
  SceneObject* place_hit_effect(const RaycastHit& hit, const Bullet& bullet);
  // RootObject, found by the rule above if it is still unset.
  SceneObject* root_object();

 protected:
  // Whether o carries what this receiver reports to (the game's receivers: the
  // animal's damage component).
  virtual bool reports_to(const SceneObject& /*o*/) const { return false; }
};

}  // namespace engine
