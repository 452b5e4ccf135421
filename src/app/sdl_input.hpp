#pragma once
// SDL's events as the input model's device events.
#include <SDL.h>

#include <optional>

#include "platform/input/device_event.hpp"

namespace app {

// Null for events the input model does not take. window_height flips y to a
// bottom-left origin.
std::optional<engine::DeviceEvent> to_device_event(const SDL_Event& e, int window_width,
                                                   int window_height);
std::optional<engine::KeyCode> to_key(SDL_Scancode s);

}  // namespace app
