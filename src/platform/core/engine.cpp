/*
 * Owns the clock, the scene and the engine-wide services, and runs each frame as a fixed order of
 * stages. The clock advances first, since later stages read the delta it sets; removals and a
 * requested reload come last. Where both kinds of service are called, engine-wide ones go before
 * the scene's own.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/class_info.hpp"
#include "platform/core/random.hpp"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

// check() runs before g_current changes, so if it throws the earlier engine stays current. The
// scene is built last, when this engine can already be reached through current().
Engine::Engine(EngineOptions options) : options_(options), previous_(g_current) {
  ComponentRegistry::instance().check();
  g_current = this;
  Random::instance().seed(options_.seed);
  scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  // Components may still talk to engine services while they are removed.
  scene_.reset();
  services_.clear();
  // Engines can nest, so an inner one must be destroyed before the outer one.
  g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine exists");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

Scene& Engine::reset_scene() {
  scene_.reset();
  scene_ = std::make_unique<Scene>();
  time_.time_since_scene_load = 0;
  return *scene_;
}

void Engine::load_scene(std::string name, Scene::Loader loader) {
  Scene& s = reset_scene();
  s.set_source(std::move(name), loader);
  if (loader) loader(s);
  services_.each([&](Service& sv) { sv.on_scene_loaded(s); });
  s.services().each([&](Service& sv) { sv.on_scene_loaded(s); });
}

// The frame. Every stage in order; "when does X run?" is answered here.
void Engine::step(double real_dt) {
  // This reference is used until the last stage, so a scene change during the frame has to wait,
  // as request_reload does.
  Scene& s = *scene_;
  auto each_service = [&](auto&& hook) {
    services_.each(hook);
    s.services().each(hook);
  };

  advance_time(real_dt);                             // 1. time
  each_service([](Service& sv) { sv.on_input(); });  // 2. input, interface presses
  s.start_components();                              // 3. start
  run_physics_steps();                               // 4. physics steps
  s.update_components();                             // 5. update
  s.scheduler().run_due();                           // 6. routines, scheduled calls
  const double dt = time_.delta_time;                // 7. navigation, animation
  each_service([dt](Service& sv) { sv.on_advance(dt); });
  s.late_update_components();                         // 8. late update
  each_service([](Service& sv) { sv.on_render(); });  // 9. render, then overlay
  run_overlay();
  s.scheduler().run_end_of_frame();  // 10. end-of-frame waits
  each_service([](Service& sv) { sv.on_end_frame(); });
  s.process_removals(time_.time);         // 11. removal
  if (reload_requested_) reload_scene();  // 12. scene reload
}

void Engine::advance_time(double real_dt) {
  const double unscaled = std::clamp(real_dt, 0.0, Time::kMaxFrameTime);
  time_.unscaled_delta_time = unscaled;
  time_.unscaled_time += unscaled;
  // A negative scale counts as 0. At scale 0.5 an unscaled 0.016 adds 0.008 to time.
  time_.delta_time = unscaled * std::max(0.0, time_.time_scale);
  time_.time += time_.delta_time;
  time_.time_since_scene_load += time_.delta_time;
  time_.fixed_accumulator += time_.delta_time;
  ++time_.frame_count;
}

void Engine::run_physics_steps() {
  Scene& s = *scene_;
  const double frame_dt = time_.delta_time;
  const double fixed = time_.fixed_delta_time;
  int steps = 0;
  // The small margin keeps rounding from delaying a step that is due. With fixed at 0.02 and 0.05
  // accumulated, two steps run and 0.01 is carried over.
  while (fixed > 0 && time_.fixed_accumulator + 1e-9 >= fixed) {
    time_.fixed_accumulator -= fixed;
    // A long stall is not made up in one frame: drop what cannot be caught up.
    if (++steps > kMaxPhysicsStepsPerFrame) {
      // The ninth pass runs no step: with fixed at 0.02 and 0.25 accumulated, eight steps use 0.16
      // and the other 0.09 is dropped.
      time_.fixed_accumulator = 0;
      break;
    }
    // Code reading delta_time during a step sees the step length; the frame's value is put back
    // after the loop.
    time_.delta_time = fixed;
    s.fixed_step_components();
    services_.each([fixed](Service& sv) { sv.on_fixed_step(fixed); });
    s.services().each([fixed](Service& sv) { sv.on_fixed_step(fixed); });
    services_.each([](Service& sv) { sv.on_after_fixed_step(); });
    s.services().each([](Service& sv) { sv.on_after_fixed_step(); });
  }
  time_.delta_time = frame_dt;
}

void Engine::run_overlay() {
  Scene& s = *scene_;
  services_.each([](Service& sv) { sv.on_overlay_begin(); });
  s.overlay_components();
  services_.each([](Service& sv) { sv.on_overlay_end(); });
}

void Engine::set_paused(bool paused) {
  services_.each([paused](Service& sv) { sv.on_app_pause(paused); });
  scene_->app_pause_components(paused);
}

void Engine::reload_scene() {
  // Cleared first, so a reload requested while loading still stands for the next frame.
  reload_requested_ = false;
  // Copied out, since load_scene destroys the scene before using them.
  const std::string name = scene_->source_name();
  const Scene::Loader loader = scene_->loader();
  load_scene(name, loader);
}

}  // namespace engine
