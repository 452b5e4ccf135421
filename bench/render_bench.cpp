// Frames of the renderer at 1280 x 720 in a real window (run under xvfb-run for
// software GL): the hunting view with fifty animals against an empty frame
// (clear and present) in the same run, and against as many triangles drawn
// in one call, turn about in one loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/game_boot.hpp"
#include "app/sdl_window.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl/renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/quality_settings.hpp"

namespace {

// Window, engine and renderer in the order they depend on each other: the renderer needs the
// window's GL context, and destruction in reverse order lets it go first.
struct Rig {
  app::SdlWindow window{"Sniper Hunt bench", 1280, 720};
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::gl::Renderer> renderer;
  Rig() {
    // Leaves the engine null, which is what the benchmarks test before they use the rig.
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

// Built on the first call and shared by the benchmarks, so whatever one of them changes in the
// scene or settings carries over to the next unless it is undone.
Rig& rig() {
  static Rig r;
  return r;
}

void BM_EmptyFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  // Neither the engine nor the renderer runs here; what remains is the cost of clearing and
  // presenting.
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
    // The simulation step is timed along with the draw, so this is the cost of a whole frame.
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(r.engine->scene(), 1280, 720);
    r.window.swap();
  }
  // Counters come from the last frame drawn, not from an average.
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
BENCHMARK(BM_HuntingViewFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// The least a frame of that many triangles costs: one buffer of lit, coloured
// triangles tiling the screen (the view covers it too), one program, one draw.
class TriangleFloor {
 public:
  // Builds the vertex buffer for exactly the given number of triangles, three vertices each with
  // none shared. It makes GL objects, so a context must be current.
  explicit TriangleFloor(long triangles) : count_(static_cast<GLsizei>(triangles * 3)) {
    struct Vertex {
      float position[3], normal[3], color[4];
    };
    // Two triangles fill a cell, and an odd count rounds up: 5 triangles take 3 cells.
    const long cells = (triangles + 1) / 2;
    // Picks columns so that cells come out nearly square on a 16:9 screen. 1800 triangles make 900
    // cells, and the root of 900 x 16 / 9 gives 40 columns; rounding up then gives 23 rows, 920
    // places for 900 cells.
    const long cols = std::max(1L, std::lround(std::sqrt(cells * 16.0 / 9)));
    const long rows = (cells + cols - 1) / cols;
    std::vector<Vertex> v;
    v.reserve(static_cast<std::size_t>(count_));
    // Maps grid corners to clip space, column 0 to -1 and the last to 1, so the grid covers the
    // screen whatever its size.
    auto corner = [&](long c, long r) {
      const float x = -1 + 2.f * float(c) / float(cols), y = -1 + 2.f * float(r) / float(rows);
      v.push_back({{x, y, 0.5f}, {0, 0, -1}, {0.4f, 0.6f, 0.3f, 1}});
    };
    // Walks the cells row by row until the vertex count is reached. With no triangles the body
    // does not run, so the zero row count is not divided by.
    for (long i = 0; long(v.size()) < count_; ++i) {
      const long c = i % cols, r = i / cols % rows;
      corner(c, r), corner(c, r + 1), corner(c + 1, r);
      // The cell's second half is left out once the count is met, which is how an odd number of
      // triangles comes out exact.
      if (long(v.size()) < count_) corner(c + 1, r), corner(c, r + 1), corner(c + 1, r + 1);
    }
    vao_ = engine::gl::make_vertex_array();
    buffer_ = engine::gl::make_buffer();
    // The vertex array is bound first because it records the attribute setup that follows.
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    // Position, normal and colour start at floats 0, 3 and 6, so a x 3 gives each offset: bytes 0,
    // 12 and 24. Colour alone has four components.
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, a == 2 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    glBindVertexArray(0);
  }

  // Sets the viewport, depth test and clear colour on each call, as the renderer draws in between
  // and may leave them otherwise. The triangles lie at one depth without overlapping, so they hide
  // none of each other.
  void draw(int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.5f, 0.6f, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program_.use();
    glBindVertexArray(vao_.get());
    glDrawArrays(GL_TRIANGLES, 0, count_);
    glBindVertexArray(0);
  }

 private:
  GLsizei count_;
  engine::gl::VertexArray vao_;
  engine::gl::Buffer buffer_;
  // The light term makes use of the normal, so all three attributes feed the result. For the
  // normal (0, 0, -1) the dot product is 0.5, which scales the colour by 0.4 + 0.6 x 0.5 = 0.7.
  engine::gl::Program program_{R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
out vec4 shade;
void main() {
  shade = vec4(color.rgb * (0.4 + 0.6 * max(dot(normal, vec3(0.3, 0.8, -0.5)), 0.0)), color.a);
  gl_Position = vec4(position, 1.0);
})",
                               R"(
in vec4 shade;
out vec4 colour;
void main() { colour = shade; })"};
};

// Uses the steady clock, which a change of the system time does not disturb.
double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The hunting frame as the window runs it (step, draw, present) and the floor of
// its triangle count, alternately; glFinish ends each so neither leaves work to the other.
void BM_HuntingViewFrameBesideTriangleFloor(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  // One untimed frame supplies the triangle count. The floor keeps that size for the whole run,
  // even if later frames draw more or fewer.
  r.engine->step(1.0 / 60);
  const engine::gl::FrameStats first = r.renderer->draw(r.engine->scene(), 1280, 720);
  r.window.swap();
  TriangleFloor floor_frame(first.triangles);
  // Each half has its own sum, because the benchmark's reported time covers both frames of an
  // iteration.
  double frame = 0, floor = 0;
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(r.engine->scene(), 1280, 720);
    r.window.swap();
    glFinish();
    frame += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    floor_frame.draw(1280, 720);
    r.window.swap();
    glFinish();
    floor += seconds_since(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
  // Summed seconds over iterations, in microseconds: 1.8 s over 120 frames gives 15000.
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["floor_us"] = floor / n * 1e6;
  state.counters["ratio"] = floor > 0 ? frame / floor : 0;
}
BENCHMARK(BM_HuntingViewFrameBesideTriangleFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same view at night: the sun down to a glimmer and, when asked, three lamps
// round the clearing and the torch on the camera (the renderer lights the
// nearest four). Arguments: lamps (0/1), per-pixel path (0: vertex-lit).
void BM_NightViewFrame(benchmark::State& state) {
  Rig& r = rig();
  if (!r.engine) return state.SkipWithError("no window");
  engine::Scene& scene = r.engine->scene();
  engine::Light* sun = engine::Light::sun(scene);
  engine::Camera* cam = engine::Camera::main(scene);
  // Leaves before anything in the shared scene has been changed, so there is nothing to undo.
  if (!sun || !cam) return state.SkipWithError("no sun or camera");
  // Kept so that the shared scene gets its daylight back at the end.
  const float day_intensity = sun->intensity;
  sun->intensity = 0.05f;
  std::vector<engine::SceneObject*> added;
  if (state.range(0)) {
    const engine::Vec3 eye = cam->transform().position();
    // The lamps are offset from the eye along the world's axes, so their place does not depend on
    // where the camera looks.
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
    // As a child of the camera's object, the torch goes along when the camera moves.
    t.set_parent(&cam->object(), false);
    auto& l = t.add_component<engine::Light>();
    l.type = engine::LightType::Spot;
    l.range = 60;
    l.spotAngle = 40;
    l.intensity = 2.2f;
    added.push_back(&t);
  }
  // Set before the loop, so every timed frame uses the same path.
  cam->renderingPath =
      state.range(1) ? engine::RenderingPath::Forward : engine::RenderingPath::VertexLit;
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(scene, 1280, 720);
    r.window.swap();
  }
  // The rig outlives this benchmark, so the added lights are taken out, and a step runs without
  // them before the sun and the path are set back.
  for (auto* o : added) scene.remove(*o);
  r.engine->step(1.0 / 60);
  sun->intensity = day_intensity;
  cam->renderingPath = engine::RenderingPath::UsePlayerSettings;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
// Three runs: no added lights, then the lights with each path. Comparing the last two shows the
// price of per-pixel lighting.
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
  // The level is set outside the loop and applies beyond this benchmark's scope, hence the reset
  // after the loop.
  engine::quality().set_level(level);
  engine::gl::FrameStats stats;
  for (auto _ : state) {
    r.engine->step(1.0 / 60);
    stats = r.renderer->draw(r.engine->scene(), 1280, 720);
    r.window.swap();
  }
  engine::quality().set_level(engine::QualitySettings::kDefaultLevel);
  // The argument also indexes the level table, so the registered range must stay within it.
  state.SetLabel(engine::QualitySettings::levels()[level].name);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["draws"] = double(stats.draw_calls);
}
// DenseRange includes both ends, giving four runs, levels 0 to 3.
BENCHMARK(BM_HuntingViewFrameAtQuality)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
