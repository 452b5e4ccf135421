/*
 * Fires instant rays, one per projectile with its own random spread, and counts those that hit.
 * fire() casts from this object but draws the tracer from the muzzle, then passes each hit to
 * on_hit(), which pushes the body, places the impact effect and sends the messages. A miss leaves
 * nothing behind.
 */
#include "platform/kits/raycast_firer.hpp"

#include <algorithm>

#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/line_renderer.hpp"

namespace engine {

void RayCastFirer::describe(ClassBuilder& b) {
  b.on("Fire", [](Component& c, const Arg&) { static_cast<RayCastFirer&>(c).fire(); });
}

void RayCastFirer::fields(Fields& f) {
  f("damage", damage)("range", range)("force", force)("inaccuracy", inaccuracy)(
      "projectilecount", projectilecount)("layerMask", layerMask)("muzzle", muzzle)(
      "tracer", tracer)("tracerWidth", tracerWidth)("tracerFadeTime", tracerFadeTime)(
      "tracerColor", tracerColor)("impacts", impacts);
}

int RayCastFirer::fire() {
  PhysicsWorld& world = scene().service<PhysicsWorld>();
  const Vec3 origin = transform().position();
  const Vec3 start = muzzle ? muzzle->transform().position() : origin;
  const float reach = std::max(range, 0.0f);
  int hits = 0;
  // A negative count fires nothing, and 200 fires 64.
  for (int i = 0; i < std::clamp(projectilecount, 0, 64); ++i) {
    // The offset is at most inaccuracy long, so 0.02 moves a shot about 2 m aside at 100 m.
    Vec3 dir = transform().forward() + Random::instance().inside_unit_sphere() * inaccuracy;
    // A large spread can nearly cancel the forward vector, and normalizing a zero length would
    // give NaN; such a shot goes straight ahead.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : transform().forward();
    const auto hit =
        world.raycast(origin, dir, reach, kits::shot_mask(layerMask), QueryTriggers::Ignore);
    if (!hit) continue;
    ++hits;
    if (tracer) draw_tracer(start, hit->point);
    SceneObject& struck = hit->collider ? hit->collider->object() : *hit->object;
    on_hit(struck, dir, hit->point, hit->normal, hit->rigidbody);
  }
  return hits;
}

void RayCastFirer::on_hit(SceneObject& struck, const Vec3& direction, const Vec3& point,
                          const Vec3& normal, Rigidbody* body) {
  if (body) body->add_force(direction * force);
  // A handler may remove the object; the handle says whether it is still there.
  Ref<SceneObject> keep(&struck);
  // Comes before the messages because it reads the struck object's scene and tag, and a handler
  // may remove that object.
  impacts.place(struck, point, normal);
  struck.send_message_upwards("Damage", Arg(static_cast<double>(damage)));
  if (keep) keep->send_message_upwards("KillBird");
}

void RayCastFirer::draw_tracer(const Vec3& from, const Vec3& to) {
  SceneObject& o = scene().create_object("Tracer");
  auto& line = o.add_component<LineRenderer>();
  line.startWidth = line.endWidth = tracerWidth;
  line.startColor = tracerColor;
  line.endColor = {tracerColor.r, tracerColor.g, tracerColor.b, tracerColor.a * 0.3f};
  line.fadeTime = tracerFadeTime;
  line.show({from, to});
  // The tracer object is removed after the same time its line takes to fade.
  scene().remove(o, tracerFadeTime);
}

ENGINE_REGISTER_COMPONENT(RayCastFirer);

}  // namespace engine
