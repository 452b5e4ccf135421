#pragma once
// A service hooks a subsystem (physics, navigation, input, interface, audio,
// rendering) into the frame. Each stage of the frame calls every service's hook.
#include <algorithm>
#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;

class Service {
 public:
  virtual ~Service() = default;
  // Lower runs first within a stage (input before the interface, for one).
  virtual int order() const { return 0; }

  virtual void on_input() {}                    // the frame's input snapshot, interface presses
  virtual void on_fixed_step(double /*dt*/) {}  // a physics world step
  virtual void on_after_fixed_step() {}         // trigger enter and exit callbacks
  virtual void on_advance(double /*dt*/) {}     // navigation agents, animation
  virtual void on_render() {}
  virtual void on_overlay_begin() {}
  virtual void on_overlay_end() {}
  virtual void on_end_frame() {}
  virtual void on_scene_loaded(Scene& /*scene*/) {}  // all objects of a loaded scene exist
  virtual void on_app_pause(bool /*paused*/) {}
};

// Services by type, kept in stage order.
class ServiceSet {
 public:
  template <class S, class... Args>
  S& get_or_create(Args&&... args) {
    if (S* s = find<S>()) return *s;
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *owned;
    add(typeid(S), std::move(owned));
    return ref;
  }
  // Asked for many times a frame. The same type's info is almost always the
  // same object, so its address is tried first; comparing infos compares their
  // names, needed only where a type's info came from another library.
  template <class S>
  S* find() const {
    const std::type_info& type = typeid(S);
    for (auto& e : entries_)
      if (e.type == &type) return static_cast<S*>(e.service.get());
    for (auto& e : entries_)
      if (*e.type == type) return static_cast<S*>(e.service.get());
    return nullptr;
  }
  template <class F>
  void each(F&& f) const {
    // Over a copy: a hook may create a service on first use (a sound played from
    // an animation event), which would move the list under the loop. A set holds
    // a few, so the copy is on the stack, not made on the heap at every stage.
    constexpr std::size_t kFew = 16;
    if (ordered_.size() > kFew) {
      const auto now = ordered_;
      for (auto* s : now) f(*s);
      return;
    }
    std::array<Service*, kFew> now;
    const std::size_t n = ordered_.size();
    std::copy(ordered_.begin(), ordered_.end(), now.begin());
    for (std::size_t i = 0; i < n; ++i) f(*now[i]);
  }
  void add(const std::type_info& type, std::unique_ptr<Service> service);
  void clear();

 private:
  struct Entry {
    const std::type_info* type;
    std::unique_ptr<Service> service;
  };
  std::vector<Entry> entries_;
  std::vector<Service*> ordered_;
};

}  // namespace engine
