#pragma once
#include "app/options.hpp"

namespace app {

// Opens the window and plays the game until it is closed or the engine quits.
// With a screenshot file and a frame count it writes the PNG after that many
// frames (fixed frame time) and stops. Returns the exit code.
int run_window(const Options& options);

}  // namespace app
