#pragma once
// The scene's look as a whole: fog, ambient light and the sky's colours. One
// per scene (a reload starts from the scene file's values again); a change at
// run time (the fog colour following the night) shows from the next frame drawn.
// The renderer shades the fog colour with the sky's light and the dusk.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/service.hpp"

namespace engine {

class Scene;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings : Service {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogStartDistance = 0, fogEndDistance = 300;  // linear fog
  Color ambientLight{0.35f, 0.38f, 0.42f, 1};
  Color skyZenith{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizon{0.68f, 0.8f, 0.92f, 1};

  // How much of the fog colour covers a point at this distance (0 none, 1 all).
  float fog_amount(float distance) const;
};

RenderSettings& render_settings(Scene& scene);
RenderSettings& render_settings();  // of the current scene

// Scene files set the render settings through this component (on the scene's
// environment object); it applies its values when enabled.
class Environment : public Component {
  ENGINE_COMPONENT(Environment)
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogStartDistance = 0, fogEndDistance = 300;
  Color ambientLight{0.35f, 0.38f, 0.42f, 1};
  Color skyZenith{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizon{0.68f, 0.8f, 0.92f, 1};

  void fields(Fields& f) override;
  void on_enable() override;
};

}  // namespace engine
