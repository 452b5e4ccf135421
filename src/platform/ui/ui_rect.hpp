#pragma once
// A rectangle anchored to its parent's rectangle (the screen for a canvas or a
// root): anchors as fractions of the parent, a pivot, a position of the pivot
// relative to the anchors and a size added to the anchors' span. The object's
// local scale scales the rectangle around its pivot.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/screen_rect.hpp"

namespace engine {

// A rectangle squashed below this share of its height (a list folded shut) is
// neither drawn nor pressed, and nor are its children.
inline constexpr float kFoldedShut = 0.01f;

class UiRect : public Component {
  ENGINE_COMPONENT(UiRect)

 public:
  // Written through setters, which tell the object so: layouts reading them
  // learn of a change without looking.
  Vec2 anchor_min() const { return anchorMin_; }
  Vec2 anchor_max() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchored_position() const { return anchoredPosition_; }
  Vec2 size_delta() const { return sizeDelta_; }
  void set_anchor_min(Vec2 v) { write(anchorMin_, v); }
  void set_anchor_max(Vec2 v) { write(anchorMax_, v); }
  void set_anchors(Vec2 v) {
    set_anchor_min(v);
    set_anchor_max(v);
  }
  void set_pivot(Vec2 v) { write(pivot_, v); }
  void set_anchored_position(Vec2 v) { write(anchoredPosition_, v); }
  void set_size_delta(Vec2 v) { write(sizeDelta_, v); }

  void fields(Fields& f) override;
  void on_created() override;

  // Edges relative to the anchors: offsetMin from the lower-left anchor corner,
  // offsetMax from the upper-right one.
  Vec2 offset_min() const;
  Vec2 offset_max() const;
  void set_offsets(Vec2 offset_min, Vec2 offset_max);
  // Stretch over the whole parent.
  void fill_parent();

  // The rectangle on the screen, through every parent rectangle.
  ScreenRect screen_rect() const;
  // The rectangle this one is laid out in: the parent's, or the screen's.
  ScreenRect parent_rect() const;
  // The rectangle on the screen when laid out in parent (what parent_rect gives),
  // its pixel sizes scaled by its canvas (canvas_scale() when not given).
  ScreenRect rect_within(const ScreenRect& parent) const;
  ScreenRect rect_within(const ScreenRect& parent, float canvas_scale) const;
  static ScreenRect whole_screen();
  // How much the nearest canvas above scales pixel sizes (1 without one).
  float canvas_scale() const;

 private:
  // screen_rect, with the scale every rectangle up to the canvas shares.
  ScreenRect screen_rect_scaled(float canvas_scale) const;
  void write(Vec2& field, Vec2 v);
  void changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
