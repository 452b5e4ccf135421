// Frames of the renderer at 1280 x 720 in a real window (run under xvfb-run for
// software GL): the hunting view with fifty animals against an empty frame
// (clear and present) in the same run.
#include <benchmark/benchmark.h>

#include "app/game_boot.hpp"
#include "app/sdl_window.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl/renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/quality_settings.hpp"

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

// The same view at night: the sun down to a glimmer and, when asked, three lamps
// round the clearing and the torch on the camera (the renderer lights the
// nearest four). Arguments: lamps (0/1), per-pixel path (0: vertex-lit).
void BM_NightViewFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  engine::Scene& scene = r.engine->scene();
  engine::Light* sun = engine::Light::sun(scene);
  engine::Camera* cam = engine::Camera::main(scene);
  if (!sun || !cam) return state.SkipWithError("no sun or camera");
  const float day_intensity = sun->intensity;
  sun->intensity = 0.05f;
  std::vector<engine::SceneObject*> added;
  if (state.range(0)) {
    const engine::Vec3 eye = cam->transform().position();
    for (const engine::Vec3 at :
         {engine::Vec3(6, 2, 8), engine::Vec3(-6, 2, 10), engine::Vec3(3, 2, 20)}) {
      auto& o = scene.create_object("BenchLamp");
      o.transform().set_position(eye + at);
      auto& l = o.add_component<engine::Light>();
      l.type = engine::LightType::Point;
      l.range = 16;
      l.intensity = 1.5f;
      added.push_back(&o);
    }
    auto& t = scene.create_object("BenchTorch");
    t.set_parent(&cam->object(), false);
    auto& l = t.add_component<engine::Light>();
    l.type = engine::LightType::Spot;
    l.range = 60;
    l.spotAngle = 40;
    l.intensity = 2.2f;
    added.push_back(&t);
  }
  cam->renderingPath =
      state.range(1) ? engine::RenderingPath::Forward : engine::RenderingPath::VertexLit;
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(scene, 1280, 720);
    r.window.swap();
  }
  for (auto* o : added) scene.remove(*o);
  r.engine->step(1.0 / 60);
  sun->intensity = day_intensity;
  cam->renderingPath = engine::RenderingPath::UsePlayerSettings;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
BENCHMARK(BM_NightViewFrame)
    ->ArgNames({"lamps", "per_pixel"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// The same view at each quality level, lowest first; the level in force is put back.
void BM_HuntingViewFrameAtQuality(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  const int level = static_cast<int>(state.range(0));
  engine::quality().set_level(level);
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(r.engine->scene(), 1280, 720);
    r.window.swap();
  }
  engine::quality().set_level(engine::QualitySettings::kDefaultLevel);
  state.SetLabel(engine::QualitySettings::levels()[level].name);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
BENCHMARK(BM_HuntingViewFrameAtQuality)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
