#include "outreach/dropdown_tessik.hpp"

#include <algorithm>

#include "platform/core/class_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_rect.hpp"

namespace game {

void DropdownTessik::fields(engine::Fields& f) {
  f("container", container)("isOpen", isOpen)("button", button);
}

void DropdownTessik::describe(engine::ClassBuilder& b) {
  b.on("MakeOpen", &DropdownTessik::MakeOpen);
}

void DropdownTessik::on_start() {
  // Without the child, a container set in the scene is kept; without either, nothing folds.
  if (engine::SceneObject* child = object().find_child("Container"))
    container = child->get_component<engine::UiRect>();
  isOpen = false;
  // A button already bound to this in the scene would toggle twice per click.
  if (engine::Button* b = button.get(); b && !bound_in_scene()) {
    engine::Ref<DropdownTessik> self(*this);
    b->onClick.add_listener([self] {
      if (DropdownTessik* t = self.get()) t->MakeOpen();
    });
  }
}

bool DropdownTessik::bound_in_scene() const {
  const engine::Button* b = button.get();
  return b && std::any_of(b->onClick.actions.begin(), b->onClick.actions.end(), [&](const auto& a) {
           return a.target.get() == &object() && a.action == "MakeOpen" &&
                  (a.component.empty() || a.component == "DropdownTessik");
         });
}

void DropdownTessik::on_update() {
  engine::UiRect* rect = container.get();
  if (!rect) return;
  engine::Transform& t = rect->transform();
  engine::Vec3 scale = t.local_scale();
  // Capped, so a long frame lands on the end instead of past it.
  const float k = std::min(1.0f, static_cast<float>(engine::time().delta_time) * kSpeed);
  scale.y += ((isOpen ? 1.0f : 0.0f) - scale.y) * k;
  t.set_local_scale(scale);
}

void DropdownTessik::MakeOpen() { isOpen = !isOpen; }

ENGINE_REGISTER_COMPONENT(DropdownTessik);

}  // namespace game
