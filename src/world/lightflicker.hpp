#pragma once
// Makes the light on the same object flicker: its intensity wanders smoothly
// between the two bounds, each light on its own row of the noise.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/light.hpp"

namespace game {

class Lightflicker : public engine::Component {
  ENGINE_COMPONENT(Lightflicker)
 public:
  float minFlickerIntensity = 0.5f;
  float maxFlickerIntensity = 2.5f;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_update() override;

 private:
  engine::Ref<engine::Light> light_;
  float randomintensity = 0;
};

}  // namespace game
