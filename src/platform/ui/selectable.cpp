/*
 * Decides whether a widget answers input and how greying spreads: tints multiply down the tree, so
 * nested locked widgets grow darker and fainter.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

bool Selectable::is_interactable() const {
  return is_active_and_enabled() && interactable && group_state(object()).interactable;
}

Color widget_tint_within(const Color& above, const SceneObject& object) {
  const auto* s = object.get_component<Selectable>();
  // A switched-off Selectable greys nothing.
  if (!s || !s->enabled() || s->interactable) return above;
  const Color& g = kGreyedTint;
  return {above.r * g.r, above.g * g.g, above.b * g.b, above.a * g.a};
}

Color widget_tint(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  // Two greyed levels give 0.78 * 0.78 = 0.6084 for red.
  return widget_tint_within(parent ? widget_tint(*parent) : Color{}, object);
}

}  // namespace engine
