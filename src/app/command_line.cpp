/*
 * Checks the component registry, reads the options and hands over to one runner, whose result
 * becomes the exit code.
 */
#include "app/command_line.hpp"

#include <cstdio>
#include <stdexcept>

#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "app/scenario_runner.hpp"
#include "app/window_runner.hpp"
#include "platform/core/class_info.hpp"

namespace app {

int run_command_line(int argc, char** argv) {
  try {
    engine::ComponentRegistry::instance().check();
  } catch (const std::logic_error& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  }
  Options options;
  if (auto code = parse_options(argc, argv, options)) return *code;
  // The scenario is tested first because parse_options also sets headless for one; the other order
  // would never reach run_scenario.
  if (!options.scenario.empty()) return run_scenario(options);
  if (options.headless) return run_headless(options);
  return run_window(options);
}

}  // namespace app
