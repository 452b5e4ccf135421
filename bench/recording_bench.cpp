// Recording a session: the state checksum of the main scene taken once a
// second, and a main-scene frame played with and without the recorder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/session_recording.hpp"
#include "app/state_checksum.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/input/input.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kMainScene = SH_SOURCE_DIR "/assets/scenes/main.json";

void use_game_templates() {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
}

void BM_StateChecksumOfTheMainScene(benchmark::State& state) {
  use_game_templates();
  engine::Engine e({.headless = true});
  engine::load_scene_file(e.scene(), kMainScene);
  e.step(kFrame);
  for (auto _ : state) benchmark::DoNotOptimize(app::state_checksum(e));
  state.counters["objects"] = static_cast<double>(e.scene().objects().size());
}
BENCHMARK(BM_StateChecksumOfTheMainScene)->Unit(benchmark::kMicrosecond);

// Arg 1: recorded, with a pointer move each frame (the usual input of a hunt).
void BM_MainSceneFrame(benchmark::State& state) {
  use_game_templates();
  const auto file = std::filesystem::temp_directory_path() /
                    ("sh_recording_bench_" + std::to_string(::getpid()) + ".rec");
  {
    engine::Engine e({.headless = true});
    if (state.range(0)) app::start_recording(e, file.string(), kMainScene, 1, kFrame);
    engine::load_scene_file(e.scene(), kMainScene);
    float x = 0;
    for (auto _ : state) {
      engine::input().script().move_pointer({x = x > 600 ? 0 : x + 1, 300});
      e.step(kFrame);
    }
    e.reset_scene();
  }
  if (state.range(0))
    state.counters["bytes_per_frame"] = static_cast<double>(std::filesystem::file_size(file)) /
                                        static_cast<double>(state.iterations());
  std::filesystem::remove(file);
}
BENCHMARK(BM_MainSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
