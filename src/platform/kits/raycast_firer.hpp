#pragma once
// The first-person ray-cast firer: instant shots along its object's forward
// direction, spread by its inaccuracy, out to its range, against its layer
// mask (never the player's own layer). A hit pushes a rigid body, sends
// "Damage" (with the firer's damage) and "KillBird" to the hit object and its
// parents, answered or not, leaves the surface's impact effect and draws a
// tracer to it from the current muzzle.
#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/kits/impact_table.hpp"

namespace engine {

class SceneObject;

class RayCastFirer : public Component {
  ENGINE_COMPONENT(RayCastFirer)
 public:
  float damage = 50;
  float range = 100;
  float force = 500;
  float inaccuracy = 0.02f;  // sideways spread per metre of flight
  int projectilecount = 1;
  int layerMask = static_cast<int>(Layers::kDefaultRaycastLayers);
  Ref<SceneObject> muzzle;  // where tracers start; unset: this object
  bool tracer = true;
  float tracerWidth = 0.015f;
  float tracerFadeTime = 0.12f;
  Color tracerColor{1, 0.9f, 0.6f, 0.9f};
  ImpactTable impacts;

  static void describe(ClassBuilder& b);
  void fields(Fields& f) override;

  void set_muzzle(SceneObject* m) { muzzle = m; }
  // Fires every projectile once; returns how many hit something.
  int fire();

 private:
  void on_hit(SceneObject& struck, const Vec3& direction, const Vec3& point, const Vec3& normal,
              class Rigidbody* body);
  void draw_tracer(const Vec3& from, const Vec3& to);
};

}  // namespace engine
