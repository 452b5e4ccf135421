#pragma once
// The size of the screen the cameras draw to, in pixels. The window backend
// installs its drawable size; headless it is the input service's screen (1280 x 720
// until a resolution is set).
#include <functional>

#include "platform/core/math.hpp"

namespace engine {

Vec2 screen_size();
void set_screen_size_source(std::function<Vec2()> source);

}  // namespace engine
