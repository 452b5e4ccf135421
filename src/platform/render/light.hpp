#pragma once
// Lights: the sun (directional) and the lamps and torches (point and spot).
// A light shines while it is enabled and its object active; its colour is
// scaled by intensity (0 is dark), read afresh every frame, so both can be
// changed at run time. A frame lights with the nearest few point and spot lights.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Scene;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  float intensity = 1;
  Color color{1, 0.96f, 0.88f, 1};
  float range = 10;      // point and spot: metres
  float spotAngle = 30;  // spot: full cone angle, degrees, with a soft edge

  void fields(Fields& f) override;

  // The light's shining direction (its forward axis).
  Vec3 direction() const;

  // The brightest enabled directional light of an active object: the sun.
  static Light* sun(const Scene& scene);
  // Enabled point and spot lights of active objects, in creation order.
  static std::vector<Light*> local_lights(const Scene& scene);
};

}  // namespace engine
