#pragma once
// The engine: the clock, the current scene, the engine-wide services, and the
// one frame function that runs every stage in order.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/core/service.hpp"
#include "platform/core/time.hpp"

namespace engine {

struct EngineOptions {
  bool headless = true;
  std::uint64_t seed = 1;
};

class Engine {
 public:
  // Throws std::logic_error when two component classes were registered under one name.
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  const EngineOptions& options() const { return options_; }
  Time& time() { return time_; }
  Scene& scene() { return *scene_; }
  ServiceSet& services() { return services_; }
  template <class S, class... Args>
  S& service(Args&&... args) {
    return services_.get_or_create<S>(std::forward<Args>(args)...);
  }

  // Replaces the scene with an empty one, or with the scene its loader builds.
  Scene& reset_scene();
  void load_scene(std::string name, Scene::Loader loader);
  // Reloads the current scene at the end of this frame.
  void request_reload() { reload_requested_ = true; }
  bool reload_requested() const { return reload_requested_; }

  // One frame: real_dt is the wall time since the last frame (fixed when headless).
  void step(double real_dt);
  void set_paused(bool paused);  // the application lost or regained focus

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  void advance_time(double real_dt);
  void run_physics_steps();
  void run_overlay();
  void reload_scene();

  EngineOptions options_;
  Time time_;
  ServiceSet services_;
  std::unique_ptr<Scene> scene_;
  bool reload_requested_ = false;
  bool quit_requested_ = false;
  Engine* previous_ = nullptr;
};

// Short forms for components.
inline Time& time() { return Engine::current().time(); }
inline Scene& current_scene() { return Engine::current().scene(); }

}  // namespace engine
