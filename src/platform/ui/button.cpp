/*
 * A pointer release inside the button goes through press(), so one interactable check guards the
 * onClick actions for players and code alike.
 */
#include "platform/ui/button.hpp"

#include "platform/data/fields.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::fields(Fields& f) { f("interactable", interactable)("onClick", onClick.actions); }

void Button::on_created() { ui(); }

bool Button::press() {
  if (!is_interactable()) return false;
  onClick.invoke();
  return true;
}

void Button::on_pointer_up(Vec2, bool inside) {
  if (inside) press();
}

}  // namespace engine
