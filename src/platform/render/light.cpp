/*
 * Describes a light's saved fields and picks lights out of a scene: one directional light as the
 * sun, and the lit lamps as a list. The pointers returned are the scene's own components.
 */
#include "platform/render/light.hpp"

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void Light::fields(Fields& f) {
  f("lightType", type)("intensity", intensity)("color", color)("range", range)("spotAngle",
                                                                               spotAngle);
}

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun(const Scene& scene) {
  Light* best = nullptr;
  // Only a strictly brighter light replaces the best so far, so among equals the first found wins.
  // Without a match the result is null.
  for (auto* l : scene.find_components<Light>())
    if (l->enabled() && l->type == LightType::Directional &&
        (!best || l->intensity > best->intensity))
      best = l;
  return best;
}

std::vector<Light*> Light::local_lights(const Scene& scene) {
  std::vector<Light*> out;
  for (auto* l : scene.find_components<Light>())
    if (l->enabled() && l->type != LightType::Directional && l->intensity > 0) out.push_back(l);
  return out;
}

ENGINE_REGISTER_COMPONENT(Light);

}  // namespace engine
