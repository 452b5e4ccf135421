/*
 * Takes one scenario from its file to an exit code: reads it, boots a headless engine, loads the
 * scene, plays the steps and saves the recording if there is one. The command line's seed, scene
 * and advert cap win over the scenario's own. Messages go to standard error, apart from the JSON
 * lines on standard output.
 */
#include "app/scenario_runner.hpp"

#include <cstdio>
#include <fstream>

#include "app/game_boot.hpp"
#include "app/scenario.hpp"
#include "app/session_recording.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/input/input.hpp"

namespace app {

int run_scenario(const Options& options) {
  Scenario scenario;
  try {
    scenario = read_scenario(options.scenario, assets_dir(options));
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "sniper-hunt: %s: %s\n", options.scenario.c_str(), e.what());
    return 1;
  }
  // The option is tested for presence, not for its value, so a seed of 0 on the command line still
  // wins. The engine and the recording get the same seed.
  const std::uint64_t seed = options.seed.value_or(scenario.seed);
  engine::Engine engine({.headless = true, .seed = seed});
  if (!boot(engine, options)) return 1;
  if (!options.advert_cap) set_advert_cap(engine, scenario.advert_cap);
  // Before the scene loads: components may ask as they are created.
  if (scenario.touch) engine::screen().touch_device = true;
  const std::filesystem::path scene =
      options.scene.empty() ? scenario.scene : std::filesystem::path(options.scene);
  SessionRecorder* recorder = nullptr;
  try {
    // A recording that cannot be written is found now, not after the whole run.
    recorder = start_recording(engine, options.record, scene.string(), seed, scenario.frame_time);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  }
  try {
    load_scene(engine, scene);
    auto print = [](const Json& line) {
      std::printf("%s\n", line.dump().c_str());
      // Flushed line by line, so a reader on a pipe sees each probe at once and a later crash
      // loses none.
      std::fflush(stdout);
    };
    play_scenario(engine, scenario, print, recorder);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "sniper-hunt: %s: %s\n", options.scenario.c_str(), e.what());
    return 1;
  }
  std::string error;
  // Reached only when the steps played through; a null recorder counts as success. The message is
  // kept until the engine is shut down.
  const bool saved = !recorder || recorder->save(error);
  shut_down(engine);
  if (!saved) std::fprintf(stderr, "sniper-hunt: %s\n", error.c_str());
  return saved ? 0 : 1;
}

}  // namespace app
