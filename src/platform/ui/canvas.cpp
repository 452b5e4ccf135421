#include "platform/ui/canvas.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

void Canvas::fields(Fields& f) { f("sortingOrder", sortingOrder); }
void Canvas::on_created() { ui(); }

void CanvasGroup::fields(Fields& f) {
  f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts)(
      "ignoreParentGroups", ignoreParentGroups);
}

GroupState group_state(const SceneObject& object) {
  GroupState s;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    const auto* g = o->get_component<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocks_raycasts = s.blocks_raycasts && g->blocksRaycasts;
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
