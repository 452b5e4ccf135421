/*
 * Gives tests a text record of the order in which the engine calls a component, one
 * "label:callback" entry per call.
 */
#pragma once
// A component that writes every callback it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace testing_support {

// A function-local static in an inline function is one object for the whole program, so entries
// stay from test to test until someone clears them.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  void on_created() override { note("created"); }
  void on_enable() override { note("enable"); }
  void on_start() override { note("start"); }
  void on_update() override { note("update"); }
  void on_late_update() override { note("late"); }
  void on_physics_step() override { note("physics"); }
  void on_disable() override { note("disable"); }
  void on_removed() override { note("removed"); }
  // With the label "a", on_late_update() adds "a:late".
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

}  // namespace testing_support
