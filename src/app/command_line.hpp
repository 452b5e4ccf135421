#pragma once

namespace app {

// Parses the command line and runs the game, the headless runner or a scenario.
int run_command_line(int argc, char** argv);

}  // namespace app
