/*
 * Checks the template before copying and schedules the copy's removal at once, so callers must
 * accept null but need not remove the effect themselves.
 */
#include "platform/kits/effect_spawn.hpp"

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/templates.hpp"

namespace engine {

SceneObject* spawn_effect(Scene& scene, const TemplateRef& effect, const Vec3& at,
                          const Vec3& facing, float lifetime) {
  if (effect.empty() || !Templates::instance().exists(effect.name)) return nullptr;
  SceneObject& copy = instantiate(scene, effect, at, look_rotation(facing));
  scene.remove(copy, lifetime);
  return &copy;
}

}  // namespace engine
