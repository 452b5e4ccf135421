/*
 * Derives a canvas's scale from the screen height and folds nested groups into one state for an
 * object.
 */
#include "platform/ui/canvas.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

void Canvas::fields(Fields& f) {
  f("sortingOrder", sortingOrder)("referenceHeight", referenceHeight);
}

float Canvas::scale_factor() const {
  // A zero height on either side gives scale 1, so nothing divides by zero. A 1080 screen with a
  // reference of 720 gives 1.5.
  if (referenceHeight <= 0) return 1;
  const int height = screen().height;
  return height > 0 ? static_cast<float>(height) / referenceHeight : 1;
}
void Canvas::on_created() { ui(); }

void CanvasGroup::fields(Fields& f) {
  f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)(
      "ignoreParentGroups", ignoreParentGroups);
}

GroupState group_state_within(const GroupState& above, const SceneObject& object) {
  const auto* g = object.get_component<CanvasGroup>();
  if (!g || !g->enabled()) return above;
  // Ignoring the parents means starting from the defaults: alpha 0.5 inside a 0.5 group gives
  // 0.25, or 0.5 when they are ignored.
  const GroupState base = g->ignoreParentGroups ? GroupState{} : above;
  return {base.alpha * g->alpha, base.interactable && g->interactable,
          base.blocks_raycasts && g->blocksRaycasts};
}

GroupState group_state(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  // Recurses to the root first, so outer groups apply before inner ones.
  return group_state_within(parent ? group_state(*parent) : GroupState{}, object);
}

}  // namespace engine
