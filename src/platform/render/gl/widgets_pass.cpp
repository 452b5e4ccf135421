#include "platform/render/gl/widgets_pass.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/render/gl/ui_batch.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine::gl {

namespace {

// Screen rectangles have a bottom-left origin; the batch a top-left one.
void to_batch(const ScreenRect& r, float screen_height, Vec2& min, Vec2& max) {
  min = {r.min.x, screen_height - r.max.y};
  max = {r.max.x, screen_height - r.min.y};
}

Vec4 tinted(const Color& c, const Color& tint, float alpha) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Children draw over their parents, later siblings over earlier ones. tint:
// the greying of the widgets above. Text shrinks with the heights squashed
// above it (a list folding open).
void draw_object(const SceneObject& o, UiBatch& ui, float h, Color tint, float squash = 1) {
  if (!o.active_in_hierarchy()) return;
  squash *= o.transform().local_scale().y;
  if (squash < kFoldedShut) return;
  tint = widget_tint_within(tint, o);
  if (auto* rect = o.get_component<UiRect>()) {
    const float alpha = group_state(o).alpha;
    Vec2 min, max;
    to_batch(rect->screen_rect(), h, min, max);
    if (auto* img = o.get_component<Image>(); img && img->enabled()) {
      const float fill = img->type == ImageType::Filled ? img->fill_amount() : 1.0f;
      ui.picture(min, max, img->sprite.name, tinted(img->color, tint, alpha), fill);
    }
    if (auto* text = o.get_component<Text>(); text && text->enabled()) {
      ui.text(min, max, text->text,
              float(text->fontSize) * rect->canvas_scale() * std::min(squash, 1.0f),
              text->alignment, tinted(text->color, tint, alpha));
    }
  }
  // A canvas inside another draws in its own turn, by its order, as presses find it.
  for (const SceneObject* child : o.children())
    if (const auto* c = child->get_component<Canvas>(); !c || !c->enabled())
      draw_object(*child, ui, h, tint, squash);
}

Vec4 rgba(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// An open drop-down's list, over every canvas, as presses find it first.
void draw_open_list(const Dropdown& d, UiBatch& ui, float h) {
  const float alpha = group_state(d.object()).alpha;
  const Text* caption = d.captionText.get();
  const UiRect* rect = d.object().get_component<UiRect>();
  const float scale = rect ? rect->canvas_scale() : 1;
  const float size = float(caption ? caption->fontSize : 22) * scale;
  for (int i = 0; i < static_cast<int>(d.options().size()); ++i) {
    Vec2 min, max;
    to_batch(d.item_rect(i), h, min, max);
    ui.rect(min, max, rgba(i == d.value() ? d.chosenColor : d.itemColor, alpha));
    ui.text(min, max, d.options()[i], size, TextAnchor::MiddleCenter, rgba(d.itemTextColor, alpha));
  }
}

}  // namespace

void draw_widgets(Scene& scene, UiBatch& ui, float screen_height) {
  // Labels made after the render stage (end-of-frame waits) are placed too.
  engine::ui().arrange_layouts();
  auto canvases = scene.find_components<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (const Canvas* c : canvases)
    if (c->enabled()) {
      const SceneObject* above = c->object().parent();
      draw_object(c->object(), ui, screen_height, above ? widget_tint(*above) : Color{});
    }
  for (const Dropdown* d : scene.find_components<Dropdown>())
    if (d->expanded() && d->object().active_in_hierarchy()) draw_open_list(*d, ui, screen_height);
}

}  // namespace engine::gl
