/*
 * Plays the scene without a window by stepping the engine a set number of times, then prints the
 * summary to standard output and errors to standard error. Boot, recorder, scene and frames must
 * come in that order, and the summary and recording are finished before shut_down resets the
 * scene.
 */
#include "app/headless_runner.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/game_boot.hpp"
#include "app/session_recording.hpp"
#include "platform/data/scene_file.hpp"

namespace app {

int run_headless(const Options& options) {
  const std::uint64_t seed = options.seed.value_or(1);
  engine::Engine engine({.headless = true, .seed = seed});
  if (!boot(engine, options)) return 1;
  SessionRecorder* recorder = nullptr;
  try {
    const auto scene = main_scene_path(options);
    // The recorder gets the same seed and frame time as the run itself, since a replay depends on
    // both.
    recorder = start_recording(engine, options.record, scene.string(), seed, options.frame_time);
    load_scene(engine, scene);
  } catch (const std::runtime_error& e) {  // a load error or an unwritable recording
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  }
  // 600 frames at the default 1/60 second make 10 seconds of game time. A quit request ends the
  // loop sooner, and the summary gives the frames really run.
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
  std::string error;
  // Without a recorder there is nothing to save, which counts as success.
  const bool saved = !recorder || recorder->save(error);
  shut_down(engine);
  if (!saved) std::fprintf(stderr, "sniper-hunt: %s\n", error.c_str());
  return saved ? 0 : 1;
}

}  // namespace app
