#pragma once
// The player's torch: a light on the same object, switched by the torch
// button, with an icon that shows whether it is on.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/picture.hpp"

namespace game {

class Torch : public engine::Component {
  ENGINE_COMPONENT(Torch)
 public:
  engine::Ref<engine::Image> torchIcon;
  bool on = false;
  engine::Picture ons, of;  // the icon's pictures, on and off

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_update() override;

  void TorchOn() { on = !on; }

 private:
  engine::Ref<engine::Light> light_;
};

}  // namespace game
