#pragma once
// What the engine knows of a component class: its name, how to make one, and
// the named messages and button actions it answers (one registry for both).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/arg.hpp"

namespace engine {

class Component;

struct ClassInfo {
  using Handler = std::function<void(Component&, const Arg&)>;
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::map<std::string, Handler, std::less<>> handlers;

  const Handler* find(std::string_view message) const {
    auto it = handlers.find(message);
    return it == handlers.end() ? nullptr : &it->second;
  }
};

// Passed to a class's static describe(ClassBuilder&): registers its messages and actions.
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class U>
  ClassBuilder& on(const std::string& name, void (U::*fn)()) {
    info_.handlers[name] = [fn](Component& c, const Arg&) { (static_cast<U&>(c).*fn)(); };
    return *this;
  }
  template <class U, class A>
  ClassBuilder& on(const std::string& name, void (U::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    info_.handlers[name] = [fn](Component& c, const Arg& a) {
      (static_cast<U&>(c).*fn)(arg_as<V>(a));
    };
    return *this;
  }
  // Any callable taking the component and the argument.
  ClassBuilder& on(const std::string& name, ClassInfo::Handler handler) {
    info_.handlers[name] = std::move(handler);
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
const ClassInfo& class_info() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = std::string(T::kTypeName);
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
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  template <class T>
  bool add() {
    classes_[std::string(T::kTypeName)] = &class_info<T>();
    return true;
  }
  const ClassInfo* find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ClassInfo*, std::less<>>& all() const { return classes_; }

 private:
  std::map<std::string, const ClassInfo*, std::less<>> classes_;
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// At namespace scope in the component's .cpp. The libraries are linked whole, so it runs.
#define ENGINE_REGISTER_COMPONENT(T)                                        \
  [[maybe_unused]] static const bool ENGINE_CONCAT(registered_, __LINE__) = \
      ::engine::ComponentRegistry::instance().add<T>()

}  // namespace engine
