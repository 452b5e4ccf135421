/*
 * Exposes the wind as scene data and looks it up on request; a missing or disabled component gives
 * zero wind.
 */
#include "platform/kits/bullet_environment.hpp"

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void BulletEnvironment::fields(Fields& f) { f("wind", wind); }

Vec3 BulletEnvironment::wind_of(Scene& scene) {
  auto* env = scene.find_component<BulletEnvironment>();
  return env && env->enabled() ? env->wind : Vec3(0);
}

ENGINE_REGISTER_COMPONENT(BulletEnvironment);

}  // namespace engine
