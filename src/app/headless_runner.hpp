#pragma once
#include "app/options.hpp"

namespace app {

// Runs the scene for a fixed number of frames at a fixed frame time and prints
// a one-line JSON summary. Returns the exit code.
int run_headless(const Options& options);

}  // namespace app
