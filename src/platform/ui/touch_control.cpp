/*
 * Turns presses on an on-screen button or stick into events applied to the input service at once.
 * A press records the origin and sets held_, drags report the offset from that origin, and release
 * sends the resting state.
 */
#include "platform/ui/touch_control.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(TouchControl);

void TouchControl::fields(Fields& f) {
  f("interactable", interactable)("kind", kind)("control", control)("horizontal", horizontal)(
      "vertical", vertical)("range", range);
}

void TouchControl::on_created() { ui(); }

void TouchControl::on_disable() { release(); }

void TouchControl::on_pointer_down(Vec2 position) {
  held_ = true;
  origin_ = position;
  if (kind == TouchControlKind::Button) input().apply_now(TouchControlEvent{control, true, 1});
  // For a stick this reports zero deflection, as the origin is the press point itself; for a
  // button it does nothing.
  on_pointer_drag(position);
}

void TouchControl::on_pointer_drag(Vec2 position) {
  if (!held_ || kind != TouchControlKind::Stick || range <= 0) return;
  // With range 60, a move of 30 right and 90 up gives (0.5, 1): each axis is clamped on its own.
  const Vec2 v = glm::clamp((position - origin_) / range, Vec2(-1), Vec2(1));
  if (!horizontal.empty()) input().apply_now(TouchControlEvent{horizontal, true, v.x});
  if (!vertical.empty()) input().apply_now(TouchControlEvent{vertical, true, v.y});
}

void TouchControl::on_pointer_up(Vec2, bool) { release(); }

void TouchControl::release() {
  // Lifting the finger and disabling the component both come here; the flag lets only the first of
  // them send.
  if (!held_) return;
  held_ = false;
  // A component can be disabled when the engine is already gone, and input() would have no service
  // to reach.
  if (!Engine::exists()) return;
  if (kind == TouchControlKind::Button) {
    input().apply_now(TouchControlEvent{control, false, 0});
  } else {
    if (!horizontal.empty()) input().apply_now(TouchControlEvent{horizontal, false, 0});
    if (!vertical.empty()) input().apply_now(TouchControlEvent{vertical, false, 0});
  }
}

}  // namespace engine
