/*
 * Wraps scene calls in presence checks, so callers can pass empty references: a missing object,
 * animator or text label makes the call do nothing.
 */
#include "game/menu_support.hpp"

#include "platform/anim/animator.hpp"
#include "platform/ui/text.hpp"

namespace game {

void set_panel(const engine::ObjectRef& object, bool active) {
  if (object) object->set_active(active);
}

void fire_close(const engine::ObjectRef& animator_object) {
  if (!animator_object) return;
  if (auto* a = animator_object->get_component<engine::Animator>()) a->set_trigger("Close");
}

void write_label(const engine::ObjectRef& object, const std::string& text) {
  if (!object) return;
  if (auto* t = object->get_component_in_children<engine::Text>(true)) t->text = text;
}

}  // namespace game
