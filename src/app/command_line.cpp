#include "app/command_line.hpp"

namespace app {

int run_command_line(int, char**) { return 0; }

}  // namespace app
