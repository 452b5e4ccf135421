/*
 * Turns the animator's current state and progress into canvas group values each frame; an object
 * lacking either component is left alone.
 */
#include "game/panel_fade.hpp"

#include <algorithm>

#include "platform/anim/animator.hpp"
#include "platform/data/fields.hpp"
#include "platform/ui/canvas.hpp"

namespace game {

void PanelFade::fields(engine::Fields& f) {
  f("openState", openState)("closeState", closeState)("switchOffWhenClosed", switchOffWhenClosed);
}

// After the animation step, so the frame is drawn with this frame's state.
void PanelFade::on_late_update() {
  const auto* animator = animator_.get(object());
  auto* group = group_.get(object());
  if (!animator || !group) return;
  const float t = static_cast<float>(std::clamp(animator->normalized_time(), 0.0, 1.0));
  const bool closing = animator->is_in_state(closeState);
  // A quarter of the way through, opening gives 0.25 and closing 0.75; in any other state the
  // panel is opaque.
  group->alpha = animator->is_in_state(openState) ? t : closing ? 1 - t : 1;
  // Presses pass through from the first closing frame, not just once the fade has ended.
  group->interactable = group->blocksRaycasts = !closing;
  if (closing && switchOffWhenClosed && animator->normalized_time() >= 1)
    object().set_active(false);
}

ENGINE_REGISTER_COMPONENT(PanelFade);

}  // namespace game
