#pragma once
// Places a short-lived effect copied from a template, turned to face a direction.
#include "platform/core/math.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class Scene;
class SceneObject;

// Nothing for an empty or unknown template; the copy is removed after lifetime seconds.
SceneObject* spawn_effect(Scene& scene, const TemplateRef& effect, const Vec3& at,
                          const Vec3& facing, float lifetime);

}  // namespace engine
