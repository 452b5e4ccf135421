/*
 * Deactivates its own object whenever the component is enabled on a device without touch.
 */
#include "rifles/touch_build_only.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"

namespace game {

void TouchBuildOnly::on_enable() {
  if (!engine::is_touch_device()) object().set_active(false);
}

ENGINE_REGISTER_COMPONENT(TouchBuildOnly);

}  // namespace game
