#pragma once
// The bullet kit's scene settings: the wind that carries bullets sideways. One
// per scene, on its environment object; without one there is no wind.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Scene;

class BulletEnvironment : public Component {
  ENGINE_COMPONENT(BulletEnvironment)
 public:
  Vec3 wind{0};  // metres a second; a bullet drifts towards moving with it

  void fields(Fields& f) override;
  static Vec3 wind_of(Scene& scene);
};

}  // namespace engine
