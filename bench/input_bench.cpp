// The input stage of one frame with the shipped map: every virtual button and
// axis worked out from a handful of device events.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace {

void BM_InputStageWithTheShippedMap(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Engine e;
  engine::Input& in = engine::input();
  in.load_map(SH_SOURCE_DIR "/assets/input.json");
  bool down = false;
  for (auto _ : state) {
    down = !down;
    in.feed(engine::KeyEvent{engine::KeyCode::W, down});
    in.feed(engine::MouseMoveEvent{{640, 360}, {3, -2}});
    in.feed(engine::MouseButtonEvent{0, down});
    in.on_input();
    benchmark::DoNotOptimize(in.get_axis("Vertical") + in.get_axis("Mouse X"));
    benchmark::DoNotOptimize(in.get_button_down("Fire1"));
  }
}
BENCHMARK(BM_InputStageWithTheShippedMap);

}  // namespace

BENCHMARK_MAIN();
