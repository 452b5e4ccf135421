#include "game/menu_support.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/ui/slider.hpp"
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

namespace {

bool already_shows(const engine::Slider& s, float v) {
  const float lo = std::min(s.min_value(), s.max_value());
  const float hi = std::max(s.min_value(), s.max_value());
  // Whole and in range: the slider's clamp would give v back.
  const bool same = v == s.value() && v >= lo && v <= hi && std::round(v) == v;
  return same && (!s.fillRect || s.fillRect->anchor_max().x == s.normalized_value());
}

}  // namespace

void show_on_slider(engine::Slider& slider, int value) {
  const auto v = static_cast<float>(value);
  if (!already_shows(slider, v)) slider.set_value(v);
}

}  // namespace game
