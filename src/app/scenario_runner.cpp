#include "app/scenario_runner.hpp"

#include <cstdio>

#include "app/game_boot.hpp"
#include "app/scenario.hpp"
#include "platform/data/scene_file.hpp"

namespace app {

int run_scenario(const Options& options) {
  Scenario scenario;
  try {
    scenario = read_scenario(options.scenario, assets_dir(options));
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "sniper-hunt: %s: %s\n", options.scenario.c_str(), e.what());
    return 1;
  }
  engine::Engine engine({.headless = true, .seed = options.seed.value_or(scenario.seed)});
  boot(engine, options);
  try {
    load_scene(engine,
               options.scene.empty() ? scenario.scene : std::filesystem::path(options.scene));
    play_scenario(engine, scenario, [](const Json& line) {
      std::printf("%s\n", line.dump().c_str());
      std::fflush(stdout);
    });
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "sniper-hunt: %s: %s\n", options.scenario.c_str(), e.what());
    return 1;
  }
  shut_down(engine);
  return 0;
}

}  // namespace app
