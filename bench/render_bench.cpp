// Frames of the renderer at 1280 x 720 in a real window (run under xvfb-run for
// software GL): the hunting view with fifty animals against an empty frame
// (clear and present) in the same run.
#include <benchmark/benchmark.h>

#include "app/game_boot.hpp"
#include "app/sdl_window.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/gl/renderer.hpp"

namespace {

struct Rig {
  app::SdlWindow window{"Sniper Hunt bench", 1280, 720};
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::gl::Renderer> renderer;
  Rig() {
    if (!window.ok()) return;
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.headless = false});
    app::Options o;
    o.quiet = true;
    o.data_dir = "/tmp/sh-render-bench";
    app::boot(*engine, o);
    renderer = std::make_unique<engine::gl::Renderer>();
    app::load_scene(*engine, std::string(SH_SOURCE_DIR) + "/assets/world/hunting_view.json");
  }
};

Rig& rig() {
  static Rig r;
  return r;
}

void BM_EmptyFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.window.swap();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_HuntingViewFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(r.engine->scene(), 1280, 720);
    r.window.swap();
  }
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
BENCHMARK(BM_HuntingViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
