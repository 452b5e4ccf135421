/*
 * Keeps an index into the options, its caption and an open list in step. Indexes from callers and
 * loaded data are clamped in set_value_without_notify(), which also rewrites the caption;
 * set_value() and choose() add the notification.
 */
#include "platform/ui/dropdown.hpp"

#include <algorithm>

#include "platform/data/fields.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Dropdown);

void Dropdown::fields(Fields& f) {
  f("interactable", interactable)("options", options_)("value", value_)("captionText", captionText)(
      "onValueChanged", onValueChanged.actions);
  f("itemColor", itemColor)("chosenColor", chosenColor)("itemTextColor", itemTextColor);
  // Reading fills value_ directly, so it is clamped here, once the options it is measured against
  // are loaded too.
  if (f.reading()) set_value_without_notify(value_);
}

void Dropdown::on_created() {
  ui();
  refresh_shown_value();
}

void Dropdown::clear_options() {
  options_.clear();
  value_ = 0;
  refresh_shown_value();
}

void Dropdown::add_options(const std::vector<std::string>& texts) {
  options_.insert(options_.end(), texts.begin(), texts.end());
  refresh_shown_value();
}

void Dropdown::set_value(int v) {
  const int before = value_;
  set_value_without_notify(v);
  // Compared after clamping: with three options and 2 chosen, set_value(9) stays at 2 and notifies
  // nobody.
  if (value_ != before) onValueChanged.invoke(value_);
}

void Dropdown::choose(int v) {
  set_value_without_notify(v);
  onValueChanged.invoke(value_);
}

void Dropdown::set_value_without_notify(int v) {
  // An empty list gives last = 0, so the clamp's bounds stay in order; shown_text() then returns
  // an empty string.
  const int last = std::max(0, static_cast<int>(options_.size()) - 1);
  value_ = std::clamp(v, 0, last);
  refresh_shown_value();
}

void Dropdown::refresh_shown_value() {
  if (Text* caption = captionText.get()) caption->text = shown_text();
}

std::string Dropdown::shown_text() const {
  return value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[value_]
                                                                   : std::string();
}

void Dropdown::show() {
  if (is_interactable() && !options_.empty()) expanded_ = true;
}

ScreenRect Dropdown::item_rect(int index) const {
  const UiRect* r = object().get_component<UiRect>();
  if (!r) return {};
  const ScreenRect own = r->screen_rect();
  const float h = own.height();
  const float bottom = own.min.y - static_cast<float>(options_.size()) * h;
  // Screen y grows upwards, so a negative bottom is how far the list hangs off the screen. With
  // own.min.y 60, rows 30 high and three options, bottom is -30, top becomes 90 and the last row
  // spans 0 to 30.
  const float top = own.min.y + std::max(0.0f, -bottom);
  return {{own.min.x, top - (index + 1) * h}, {own.max.x, top - index * h}};
}

int Dropdown::item_at(Vec2 position) const {
  if (!expanded_) return -1;
  for (int i = 0; i < static_cast<int>(options_.size()); ++i)
    if (item_rect(i).contains(position)) return i;
  return -1;
}

void Dropdown::on_pointer_up(Vec2, bool inside) {
  if (!inside) return;
  if (expanded_) {
    hide();
  } else {
    show();
  }
}

}  // namespace engine
