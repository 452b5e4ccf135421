#pragma once
// Small helpers of the menu and manager code: every panel, animator and label may be absent.
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

// Switches a panel (or any other object) on or off when it is there.
void set_panel(const engine::ObjectRef& object, bool active);
// Plays the panel's closing animation.
void fire_close(const engine::ObjectRef& animator_object);
// Writes into the first text label among the object and its children.
void write_label(const engine::ObjectRef& object, const std::string& text);

}  // namespace game
