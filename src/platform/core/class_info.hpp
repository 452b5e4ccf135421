#pragma once
// What the engine knows of a component class: its name, how to make one, the
// named messages and button actions it answers (one registry for both), and the
// entry points that only its own object's clip events reach.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/arg.hpp"

namespace engine {

class Component;

// The frame stages a class has its own callback for; the others skip it.
enum Phase : unsigned {
  kPhysicsStep = 1u << 0,
  kUpdate = 1u << 1,
  kLateUpdate = 1u << 2,
  kOverlay = 1u << 3,
  kAppPause = 1u << 4,
  kAllPhases = (1u << 5) - 1,
};
inline constexpr int kPhaseCount = 5;

struct ClassInfo {
  using Handler = std::function<void(Component&, const Arg&)>;
  std::string name;
  unsigned phases = kAllPhases;
  std::function<std::shared_ptr<Component>()> create;
  std::map<std::string, Handler, std::less<>> handlers;
  std::map<std::string, Handler, std::less<>> clip_event_handlers;

  const Handler* find(std::string_view message) const { return find_in(handlers, message); }
  const Handler* find_clip_event(std::string_view name) const {
    return find_in(clip_event_handlers, name);
  }

 private:
  static const Handler* find_in(const std::map<std::string, Handler, std::less<>>& map,
                                std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
  }
};

// Passed to a class's static describe(ClassBuilder&): registers its messages and actions.
//
//   b.on("Damage", &DamageManager::Damage);             // shots and other components reach it
//   b.on_clip_event("Damage", &EnemyController::Damage); // only this object's clip events do
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A named message or button action: a member taking nothing or one value, or
  // any callable taking the component and the argument.
  template <class U>
  ClassBuilder& on(const std::string& name, void (U::*fn)()) {
    return add(info_.handlers, name, handler(fn));
  }
  template <class U, class A>
  ClassBuilder& on(const std::string& name, void (U::*fn)(A)) {
    return add(info_.handlers, name, handler(fn));
  }
  ClassBuilder& on(const std::string& name, ClassInfo::Handler h) {
    return add(info_.handlers, name, std::move(h));
  }

  // An entry point for the clip events of this component's own object only
  // (an animal's strike): no message sent by a component, a shot's included,
  // reaches it, and no button or scheduled call can name it.
  template <class U>
  ClassBuilder& on_clip_event(const std::string& name, void (U::*fn)()) {
    return add(info_.clip_event_handlers, name, handler(fn));
  }
  template <class U, class A>
  ClassBuilder& on_clip_event(const std::string& name, void (U::*fn)(A)) {
    return add(info_.clip_event_handlers, name, handler(fn));
  }

 private:
  using Map = std::map<std::string, ClassInfo::Handler, std::less<>>;
  ClassBuilder& add(Map& map, const std::string& name, ClassInfo::Handler h) {
    map[name] = std::move(h);
    return *this;
  }
  template <class U>
  static ClassInfo::Handler handler(void (U::*fn)()) {
    return [fn](Component& c, const Arg&) { (static_cast<U&>(c).*fn)(); };
  }
  template <class U, class A>
  static ClassInfo::Handler handler(void (U::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    return [fn](Component& c, const Arg& a) { (static_cast<U&>(c).*fn)(arg_as<V>(a)); };
  }

  ClassInfo& info_;
};

template <class Sig>
using ComponentMember = Sig Component::*;

// Whether T (or a base between it and Component) overrides a stage callback.
// One it hides from us counts as overridden.
#define ENGINE_OVERRIDES(T, fn, Sig)                                  \
  [] {                                                                \
    if constexpr (requires { &T::fn; })                               \
      return !std::is_same_v<decltype(&T::fn), ComponentMember<Sig>>; \
    else                                                              \
      return true;                                                    \
  }()

template <class T>
constexpr unsigned phases_of() {
  unsigned p = 0;
  if (ENGINE_OVERRIDES(T, on_physics_step, void())) p |= kPhysicsStep;
  if (ENGINE_OVERRIDES(T, on_update, void())) p |= kUpdate;
  if (ENGINE_OVERRIDES(T, on_late_update, void())) p |= kLateUpdate;
  if (ENGINE_OVERRIDES(T, on_overlay, void())) p |= kOverlay;
  if (ENGINE_OVERRIDES(T, on_app_pause, void(bool))) p |= kAppPause;
  return p;
}
#undef ENGINE_OVERRIDES

template <class T>
const ClassInfo& class_info() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = std::string(T::kTypeName);
    i.phases = phases_of<T>();
    if constexpr (!std::is_abstract_v<T>) i.create = [] { return std::make_shared<T>(); };
    if constexpr (requires(ClassBuilder & b) { T::describe(b); }) {
      ClassBuilder b(i);
      T::describe(b);
    }
    return i;
  }();
  return info;
}

// Component classes name themselves with this inside their body.
#define ENGINE_COMPONENT(T)                                                                    \
 public:                                                                                       \
  static constexpr std::string_view kTypeName = #T;                                            \
  const ::engine::ClassInfo& class_info() const override { return ::engine::class_info<T>(); } \
                                                                                               \
 private:

// The registry of component classes by name, for scene files and scenarios.
// Two classes under one name would make a file's "type" mean whichever came
// last, so the second is refused: the first stays and check() names the clash.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  template <class T>
  bool add() {
    return add(class_info<T>());
  }
  bool add(const ClassInfo& info);
  // Throws std::logic_error naming every name registered by two classes.
  void check() const;
  const ClassInfo* find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ClassInfo*, std::less<>>& all() const { return classes_; }

 private:
  std::map<std::string, const ClassInfo*, std::less<>> classes_;
  std::vector<std::string> clashes_;
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// At namespace scope in the component's .cpp. The libraries are linked whole, so it runs.
#define ENGINE_REGISTER_COMPONENT(T)                                        \
  [[maybe_unused]] static const bool ENGINE_CONCAT(registered_, __LINE__) = \
      ::engine::ComponentRegistry::instance().add<T>()

}  // namespace engine
