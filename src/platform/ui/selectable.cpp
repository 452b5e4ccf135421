#include "platform/ui/selectable.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

bool Selectable::is_interactable() const {
  return is_active_and_enabled() && interactable && group_state(object()).interactable;
}

}  // namespace engine
