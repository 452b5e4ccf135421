/*
 * Finds the light once at the start, then sets its intensity from smooth noise over time on each
 * update; without a light it does nothing.
 */
#include "world/lightflicker.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/noise.hpp"
#include "platform/core/random.hpp"
#include "platform/data/fields.hpp"

namespace game {

using namespace engine;

void Lightflicker::fields(Fields& f) {
  f("minFlickerIntensity", minFlickerIntensity)("maxFlickerIntensity", maxFlickerIntensity);
}

void Lightflicker::on_start() {
  light_.reset(object().get_component<Light>());
  randomintensity = Random::instance().range(0.0f, 6.0f);
}

void Lightflicker::on_update() {
  Light* l = light_.get();
  if (!l) return;
  const float n = smooth_noise(randomintensity, static_cast<float>(engine::time().time));
  // With the default bounds, n = 0.25 gives 0.5 + 2 * 0.25 = 1.
  l->intensity = minFlickerIntensity + (maxFlickerIntensity - minFlickerIntensity) * n;
}

ENGINE_REGISTER_COMPONENT(Lightflicker);

}  // namespace game
