/*
 * Works out where an anchored rectangle lands on the screen. A query finds the canvas scale once,
 * climbs to the canvas or the topmost rectangle, then applies rect_within at each level on the way
 * back. Results are not cached, so each query reflects the current parents and fields.
 */
#include "platform/ui/ui_rect.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(UiRect);

void UiRect::fields(Fields& f) {
  f("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)(
      "anchoredPosition", anchoredPosition_)("sizeDelta", sizeDelta_);
  // Reading fills the fields directly, past write, so the change is reported here once for all of
  // them.
  if (f.reading()) changed();
}

// The same value again changes nothing: a bar set each frame to what it shows
// must not look restructured to every search kept on the scene's stamp.
void UiRect::write(Vec2& field, Vec2 v) {
  if (field == v) return;
  field = v;
  changed();
}

void UiRect::changed() {
  // Fields may be set before there is an object to tell.
  if (attached()) object().restructured();
}

void UiRect::on_created() { ui(); }

// With the default size 100, pivot 0.5 and position 0, the two offsets are -50 and 50 on each
// axis.
Vec2 UiRect::offset_min() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 UiRect::offset_max() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }

void UiRect::set_offsets(Vec2 min, Vec2 max) {
  // Size goes first because the next line reads the new sizeDelta_. Offsets 10 and -10 give size
  // -20 and, with pivot 0.5, position 0.
  set_size_delta(max - min);
  set_anchored_position(min + sizeDelta_ * pivot_);
}

void UiRect::fill_parent() {
  set_anchor_min(Vec2(0));
  set_anchor_max(Vec2(1));
  set_offsets(Vec2(0), Vec2(0));
}

ScreenRect UiRect::whole_screen() {
  const Screen& s = screen();
  return {Vec2(0), Vec2(static_cast<float>(s.width), static_cast<float>(s.height))};
}

ScreenRect UiRect::parent_rect() const {
  const SceneObject* parent = object().parent();
  // A canvas spans the screen, whatever it sits under.
  if (parent && !object().get_component<Canvas>())
    if (const auto* r = parent->get_component<UiRect>()) return r->screen_rect();
  return whole_screen();
}

ScreenRect UiRect::screen_rect() const { return screen_rect_scaled(canvas_scale()); }

ScreenRect UiRect::screen_rect_scaled(float k) const {
  if (object().get_component<Canvas>()) return whole_screen();
  const SceneObject* parent = object().parent();
  const auto* r = parent ? parent->get_component<UiRect>() : nullptr;
  return rect_within(r ? r->screen_rect_scaled(k) : whole_screen(), k);
}

float UiRect::canvas_scale() const {
  // Starts at the object itself, so a canvas uses its own scale.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (const auto* c = o->get_component<Canvas>()) return c->scale_factor();
  return 1;
}

ScreenRect UiRect::rect_within(const ScreenRect& p) const { return rect_within(p, canvas_scale()); }

ScreenRect UiRect::rect_within(const ScreenRect& p, float k) const {
  // With default fields, local scale 1 and k 2 in an 800 by 600 parent at the origin, both anchors
  // meet at (400, 300), the size is 200 by 200, and the result runs from (300, 200) to (500, 400).
  const Vec2 a0 = p.min + anchorMin_ * p.size();
  const Vec2 a1 = p.min + anchorMax_ * p.size();
  const Vec2 scale(object().transform().local_scale());
  // The anchors' span is already in screen pixels, so only the size and position fields take k.
  const Vec2 size = (a1 - a0 + sizeDelta_ * k) * scale;
  const Vec2 pivot_at = a0 + (a1 - a0) * pivot_ + anchoredPosition_ * k;
  const Vec2 min = pivot_at - size * pivot_;
  return {min, min + size};
}

}  // namespace engine
