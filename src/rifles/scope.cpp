/*
 * Copies the manager's zooming flag to the scope picture and the camera's field of view to the
 * label, writing only on a change.
 */
#include "rifles/scope.hpp"

#include <cstdio>

#include "game/sniper_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"

namespace game {

void scope::fields(engine::Fields& f) { f("fovText", fovText)("scopeObj", scopeObj); }

void scope::on_start() {
  // Taken once: if Instance is empty at this point, the scope picture stays off.
  sniperManager = SniperManager::Instance;
  camera = engine::Camera::main();
}

void scope::on_update() {
  if (scopeObj) {
    const bool zooming = sniperManager && sniperManager->zooming;
    if (scopeObj->active_self() != zooming) scopeObj->set_active(zooming);
  }
  if (fovText && camera) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(camera->fieldOfView));
    if (fovText->text != text) fovText->text = text;
  }
}

ENGINE_REGISTER_COMPONENT(scope);

}  // namespace game
