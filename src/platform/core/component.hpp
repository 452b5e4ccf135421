#pragma once
// A component: one piece of behaviour or data on a scene object. Behaviour
// components override the lifecycle callbacks they need; the frame calls them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/arg.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/routine.hpp"

namespace engine {

class Fields;
class Scene;
class SceneObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
 public:
  static constexpr std::string_view kTypeName = "Component";
  virtual ~Component();
  virtual const ClassInfo& class_info() const = 0;
  std::string_view type_name() const { return class_info().name; }

  SceneObject& object() const { return *object_; }
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;
  bool started() const { return started_; }
  bool removed() const { return removed_; }

  // Serialised fields, declared once per class; loads files, copies templates
  // and lets scenarios read and write fields by name.
  virtual void fields(Fields&) {}

  // Lifecycle.
  virtual void on_created() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_update() {}
  virtual void on_late_update() {}
  virtual void on_physics_step() {}
  virtual void on_overlay() {}
  virtual void on_app_pause(bool /*paused*/) {}
  virtual void on_disable() {}
  virtual void on_removed() {}
  // Physics contacts; the argument is the other collider component.
  virtual void on_trigger_enter(Component& /*other*/) {}
  virtual void on_trigger_exit(Component& /*other*/) {}
  virtual void on_collision_enter(Component& /*other*/) {}

  // Timed routines: run now until their first wait; they end with this object.
  RoutineHandle start_routine(Routine routine);
  void stop_all_routines();

  // Scheduled calls of this component's own registered actions, or of any callable.
  CallHandle invoke(std::string_view action, double delay);
  CallHandle invoke_repeating(std::string_view action, double delay, double interval);
  CallHandle invoke(std::function<void()> call, double delay);
  void cancel_invoke(std::string_view action = {});
  bool is_invoking(std::string_view action = {}) const;

  // Calls one of this class's registered messages or actions; false if it has none.
  bool call(std::string_view name, const Arg& arg = {});

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enable_delivered_ = false;
  bool started_ = false;
  bool removed_ = false;
  std::uint64_t order_ = 0;  // its place in the scene's creation order
};

}  // namespace engine
