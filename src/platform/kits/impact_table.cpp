/*
 * Maps a hit object's tag to an effect by a linear search, where the first matching entry wins,
 * and spawns it in that object's own scene. The result is null when the chosen template is empty
 * or unknown.
 */
#include "platform/kits/impact_table.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/kits/effect_spawn.hpp"

namespace engine {

void SurfaceImpact::fields(Fields& f) { f("tag", tag)("effect", effect); }

void ImpactTable::fields(Fields& f) {
  f("impacts", impacts)("defaultImpact", defaultImpact)("lifetime", lifetime);
}

const TemplateRef& ImpactTable::effect_for(std::string_view tag) const {
  for (const auto& i : impacts)
    if (i.tag == tag) return i.effect;
  return defaultImpact;
}

SceneObject* ImpactTable::place(SceneObject& hit, const Vec3& point, const Vec3& normal) const {
  return spawn_effect(hit.scene(), effect_for(hit.tag()), point, normal, lifetime);
}

}  // namespace engine
