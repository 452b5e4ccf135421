/*
 * Computes how much fog covers a point and carries a scene's authored look into its RenderSettings
 * service. An Environment copies its values over when enabled; after that the service's values are
 * the ones in force.
 */
#include "platform/render/render_settings.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"

namespace engine {

float RenderSettings::fog_amount(float distance) const {
  if (!fog) return 0;
  float visible = 1;
  switch (fogMode) {
    case FogMode::Linear: {
      // The floor avoids dividing by zero when start and end coincide. With 0 to 300, a distance
      // of 75 leaves 0.75 visible, so the fog is 0.25.
      const float span = std::max(1e-4f, fogEndDistance - fogStartDistance);
      visible = (fogEndDistance - distance) / span;
      break;
    }
    case FogMode::Exponential:
      visible = std::exp(-fogDensity * distance);
      break;
    case FogMode::ExponentialSquared:
      // At density 0.01 and distance 100 this is exp(-1), about 0.37 visible.
      visible = std::exp(-(fogDensity * distance) * (fogDensity * distance));
      break;
  }
  return 1 - std::clamp(visible, 0.0f, 1.0f);
}

RenderSettings& render_settings(Scene& scene) { return scene.service<RenderSettings>(); }
RenderSettings& render_settings() { return render_settings(current_scene()); }

void Environment::fields(Fields& f) {
  f("fog", fog)("fogColor", fogColor)("fogDensity", fogDensity)("fogMode", fogMode)(
      "fogStartDistance", fogStartDistance)("fogEndDistance", fogEndDistance)(
      "ambientLight", ambientLight)("skyZenith", skyZenith)("skyHorizon", skyHorizon);
}

// Copies once: later edits to this component's fields need another enable to show.
void Environment::on_enable() {
  RenderSettings& s = render_settings(scene());
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogDensity = fogDensity;
  s.fogMode = fogMode;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.ambientLight = ambientLight;
  s.skyZenith = skyZenith;
  s.skyHorizon = skyHorizon;
}

ENGINE_REGISTER_COMPONENT(Environment);

}  // namespace engine
