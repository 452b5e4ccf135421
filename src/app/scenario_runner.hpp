#pragma once
#include "app/options.hpp"

namespace app {

// Plays --scenario FILE headless, printing one JSON line per probe to standard
// output. A bad file or step stops with a message naming it and exit code 1.
int run_scenario(const Options& options);

}  // namespace app
