#include "platform/ui/layout_group.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {

void LayoutGroup::fields(Fields& f) { f("padding", padding)("spacing", spacing); }

void LayoutGroup::on_late_update() { arrange(); }

void LayoutGroup::arrange() {
  const auto* own = object().get_component<UiRect>();
  if (!own) return;
  const float width = own->screen_rect().width() / std::max(own->canvas_scale(), 1e-6f);
  float x = padding, y = padding, row = 0;
  for (SceneObject* child : object().children()) {
    auto* r = child->get_component<UiRect>();
    if (!r || !child->active_self()) continue;
    const Vec2 size = r->sizeDelta;
    if (x > padding && x + size.x > width - padding) {
      x = padding;
      y += row + spacing;
      row = 0;
    }
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    r->anchoredPosition = {x, -y};
    x += size.x + spacing;
    row = std::max(row, size.y);
  }
}

ENGINE_REGISTER_COMPONENT(LayoutGroup);

}  // namespace engine
