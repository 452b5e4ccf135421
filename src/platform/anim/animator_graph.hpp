#pragma once
// The description of an animator: its parameters, its states (each a clip with a
// length) and the transitions between them on parameter conditions, triggers and
// exit times. Written in templates inline or as assets/animators/NAME.json.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip_event.hpp"

namespace engine {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
  std::string name;
  std::string type = "bool";  // "float", "int", "bool" or "trigger"
  double value = 0;           // the default
  void fields(Fields& f);
};

struct AnimState {
  std::string name;
  double length = 1;  // seconds of its clip
  bool loop = false;
  double speed = 1;
  std::vector<ClipEvent> events;
  void fields(Fields& f);
};

// A condition on one parameter: "if" / "ifNot" (bools and triggers), "greater",
// "less", "equals", "notEqual" (numbers, against threshold).
struct AnimCondition {
  std::string parameter;
  std::string mode = "if";
  double threshold = 0;
  void fields(Fields& f);
};

struct AnimTransition {
  std::string from = "Any";  // a state name, or "Any" for every state
  std::string to;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  double exitTime = 1;  // normalised time of the source state
  bool canTransitionToSelf = false;
  void fields(Fields& f);
};

struct AnimatorGraph {
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string entry;  // the first state when empty
  void fields(Fields& f);

  bool empty() const { return states.empty(); }
  const AnimState* state(std::string_view name) const;
  // Names a bad state, parameter or mode; empty when the graph is sound.
  std::string problem() const;
};

// Named graphs: files under a folder, cached, plus graphs added in code.
class AnimatorControllers {
 public:
  static AnimatorControllers& instance();
  void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
  void add(std::string name, AnimatorGraph graph) { cache_[std::move(name)] = std::move(graph); }
  // Throws LoadError for a missing or bad file.
  const AnimatorGraph& get(std::string_view name);
  void clear() { cache_.clear(); }

 private:
  std::filesystem::path folder_ = "assets/animators";
  std::map<std::string, AnimatorGraph, std::less<>> cache_;
};

}  // namespace engine
