/*
 * Picks an effect by surface material id, spawns it facing along the normal and can tie it to the
 * object that was hit. find() reaches the library through its tag, and each scene remembers
 * whether its absence was already reported.
 */
#include "platform/kits/impact_effects.hpp"

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/service.hpp"
#include "platform/kits/effect_spawn.hpp"

namespace engine {
namespace {

// An empty service used as a flag: its presence in a scene means the warning was logged there.
struct MissingLibraryWarned : Service {};

}  // namespace

void MaterialImpact::fields(Fields& f) { f("materialId", materialId)("effect", effect); }

void ImpactEffects::fields(Fields& f) {
  f("effects", effects)("defaultEffect", defaultEffect)("lifetime", lifetime)("attachToHit",
                                                                              attachToHit);
}

const TemplateRef& ImpactEffects::effect_for(int material_id) const {
  // The first match wins, so a repeated id further down has no effect.
  for (const auto& e : effects)
    if (e.materialId == material_id) return e.effect;
  return defaultEffect;
}

SceneObject* ImpactEffects::impact(SceneObject* hit, const Vec3& point, const Vec3& normal,
                                   int material_id) {
  SceneObject* copy = spawn_effect(scene(), effect_for(material_id), point, normal, lifetime);
  // If the hit object is already marked for removal, the effect stays unparented at the point.
  if (copy && hit && attachToHit && !hit->marked_for_removal()) copy->set_parent(hit, true);
  return copy;
}

ImpactEffects* ImpactEffects::find(Scene& scene) {
  if (SceneObject* o = scene.find_with_tag(kTag))
    if (auto* lib = o->get_component<ImpactEffects>()) return lib;
  if (!scene.services().find<MissingLibraryWarned>()) {
    scene.service<MissingLibraryWarned>();
    Log::instance().warning(std::string("No impact-effect library on an object tagged \"") + kTag +
                            "\": hits place no impact effects");
  }
  return nullptr;
}

ENGINE_REGISTER_COMPONENT(ImpactEffects);

}  // namespace engine
