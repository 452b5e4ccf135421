#include "app/headless_runner.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/game_boot.hpp"
#include "platform/data/scene_file.hpp"

namespace app {

int run_headless(const Options& options) {
  engine::Engine engine({.headless = true, .seed = options.seed.value_or(1)});
  if (!boot(engine, options)) return 1;
  try {
    load_scene(engine, main_scene_path(options));
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  }
  const long frames = options.frames.value_or(600);
  long run = 0;
  while (run < frames && !engine.quit_requested()) {
    engine.step(options.frame_time);
    ++run;
  }
  const nlohmann::json summary = {{"frames", run},
                                  {"time", engine.time().time},
                                  {"objects", engine.scene().objects().size()},
                                  {"quit", engine.quit_requested()}};
  std::printf("%s\n", summary.dump().c_str());
  shut_down(engine);
  return 0;
}

}  // namespace app
