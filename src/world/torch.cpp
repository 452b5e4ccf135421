/*
 * Flips a flag on the TorchOn call and copies it to the light and the icon on each update; either
 * may be absent.
 */
#include "world/torch.hpp"

#include "platform/core/class_info.hpp"
#include "platform/data/fields.hpp"

namespace game {

using namespace engine;

void Torch::describe(ClassBuilder& b) { b.on("TorchOn", &Torch::TorchOn); }

void Torch::fields(Fields& f) { f("torchIcon", torchIcon)("on", on)("ons", ons)("of", of); }

void Torch::on_start() {
  // Overrides a loaded value, so the torch starts off.
  on = false;
  light_.reset(object().get_component<Light>());
}

void Torch::on_update() {
  if (Light* l = light_.get()) l->set_enabled(on);
  if (Image* icon = torchIcon.get()) icon->sprite = on ? ons : of;
}

ENGINE_REGISTER_COMPONENT(Torch);

}  // namespace game
