#include "app/command_line.hpp"

#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "app/scenario_runner.hpp"

namespace app {

int run_command_line(int argc, char** argv) {
  Options options;
  if (auto code = parse_options(argc, argv, options)) return *code;
  if (!options.scenario.empty()) return run_scenario(options);
  // Until the window exists, the game runs headless on its main scene.
  return run_headless(options);
}

}  // namespace app
