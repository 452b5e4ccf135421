#pragma once
// What a widget calls: actions bound in scene data by name (an object, one of its
// component types, an action that class registered), plus listeners added in code.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/arg.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

class Fields;

struct UiAction {
  ObjectRef target;
  std::string component;  // type name; empty: every component of target that answers
  std::string action;
  // A fixed argument; when empty, the widget's own value (slider, drop-down) goes along.
  std::string argument;

  void fields(Fields& f);
};

class UiEvent {
 public:
  std::vector<UiAction> actions;

  void add_listener(std::function<void(const Arg&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  void add_listener(std::function<void()> listener) {
    listeners_.push_back([l = std::move(listener)](const Arg&) { l(); });
  }
  void remove_all_listeners() { listeners_.clear(); }
  // Bound actions first, in order, then listeners. A missing target or action
  // writes a warning and the rest still run.
  void invoke(const Arg& value = {}) const;

 private:
  std::vector<std::function<void(const Arg&)>> listeners_;
};

}  // namespace engine
