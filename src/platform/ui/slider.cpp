/*
 * Keeps a slider's value in range and moves its fill to match. Setters, pointer drags and loaded
 * data all end in apply, which clamps, stores, moves the fill and then notifies if asked. A drag
 * becomes a fraction of the widget's screen width before it becomes a value.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/fields.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

void Slider::fields(Fields& f) {
  f("interactable", interactable)("minValue", minValue_)("maxValue", maxValue_)(
      "wholeNumbers", wholeNumbers_)("value", value_)("onValueChanged", onValueChanged.actions)(
      "fillRect", fillRect);
  // The file's order of keys must not matter: clamp once everything is read.
  if (f.reading()) apply(value_, false);
}

void Slider::on_created() {
  ui();
  apply(value_, false);
}

float Slider::clamp(float v) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  // Rounding comes before the clamp, so the range has the last word: with bounds 0 and 2.5, a 2.6
  // rounds to 3 and ends at 2.5.
  if (wholeNumbers_) v = std::round(v);
  return std::clamp(v, lo, hi);
}

void Slider::apply(float v, bool notify) {
  const float next = clamp(v);
  const bool changed = next != value_;
  // Stored before the listeners run, so a handler reading value() sees the new one.
  value_ = next;
  if (UiRect* fill = fillRect.get())
    fill->set_anchor_max({normalized_value(), fill->anchor_max().y});
  if (changed && notify) onValueChanged.invoke(static_cast<double>(value_));
}

void Slider::set_value(float v) { apply(v, true); }
void Slider::set_value_without_notify(float v) { apply(v, false); }

void Slider::set_min_value(float v) {
  minValue_ = v;
  apply(value_, true);
}

void Slider::set_max_value(float v) {
  maxValue_ = v;
  apply(value_, true);
}

void Slider::set_whole_numbers(bool whole) {
  wholeNumbers_ = whole;
  apply(value_, true);
}

float Slider::normalized_value() const {
  // Equal bounds would divide by zero below.
  if (maxValue_ == minValue_) return 0;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::set_normalized_value(float t) {
  set_value(minValue_ + std::clamp(t, 0.f, 1.f) * (maxValue_ - minValue_));
}

void Slider::on_pointer_drag(Vec2 position) {
  const UiRect* r = object().get_component<UiRect>();
  if (!r || !is_interactable()) return;
  const ScreenRect rect = r->screen_rect();
  if (rect.width() <= 0) return;
  // On a slider spanning x 100 to 300, a pointer at 150 gives 0.25, which is 2.5 between bounds 0
  // and 10.
  set_normalized_value((position.x - rect.min.x) / rect.width());
}

}  // namespace engine
