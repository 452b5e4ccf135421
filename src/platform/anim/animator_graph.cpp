/*
 * Maps a state graph to its stored fields, finds states by name, tests a graph for mistakes and
 * keeps a cache of named graphs. get() answers from the cache first; otherwise it reads the JSON
 * file, decodes it and keeps the result only if problem() finds nothing. A graph handed to add()
 * skips that test, which the Animator runs on whatever graph it ends up with.
 */
#include "platform/anim/animator_graph.hpp"

#include <set>

#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"

namespace engine {

void AnimParameter::fields(Fields& f) { f("name", name)("type", type)("value", value); }

void AnimState::fields(Fields& f) {
  f("name", name)("length", length)("loop", loop)("speed", speed)("events", events);
}

void AnimCondition::fields(Fields& f) {
  f("parameter", parameter)("mode", mode)("threshold", threshold);
}

void AnimTransition::fields(Fields& f) {
  f("from", from)("to", to)("conditions", conditions)("hasExitTime", hasExitTime)(
      "exitTime", exitTime)("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorGraph::fields(Fields& f) {
  f("parameters", parameters)("states", states)("transitions", transitions)("entry", entry);
}

// The pointer leads into states and lasts only until that list changes.
const AnimState* AnimatorGraph::state(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

std::string AnimatorGraph::problem() const {
  static const std::set<std::string, std::less<>> kModes = {"if",   "ifNot",  "greater",
                                                            "less", "equals", "notEqual"};
  static const std::set<std::string, std::less<>> kTypes = {"float", "int", "bool", "trigger"};
  for (const auto& p : parameters)
    if (!kTypes.contains(p.type)) return "parameter '" + p.name + "' has unknown type " + p.type;
  std::set<std::string, std::less<>> names;
  for (const auto& s : states) {
    if (s.name.empty()) return "a state has no name";
    // Lookups by name stop at the first match, so a second state of the same name could not be
    // reached.
    if (!names.insert(s.name).second) return "state '" + s.name + "' is named twice";
    if (s.length < 0) return "state '" + s.name + "' has a negative length";
  }
  if (!entry.empty() && !state(entry)) return "entry state '" + entry + "' does not exist";
  for (const auto& t : transitions) {
    const std::string label = "transition " + t.from + " -> " + t.to;
    if (t.from != "Any" && !state(t.from)) return label + ": no state '" + t.from + "'";
    if (!state(t.to)) return label + ": no state '" + t.to + "'";
    // With neither, nothing would hold the transition back and it would be due at once.
    if (t.conditions.empty() && !t.hasExitTime)
      return label + ": needs a condition or an exit time";
    for (const auto& c : t.conditions)
      if (!kModes.contains(c.mode)) return label + ": unknown condition mode " + c.mode;
  }
  return {};
}

namespace {
// Graphs hold no references.
class NoRefs : public RefContext {
 public:
  SceneObject* resolve(std::string_view) const override { return nullptr; }
  std::string path_of(const SceneObject&) const override { return {}; }
};
}  // namespace

AnimatorControllers& AnimatorControllers::instance() {
  static AnimatorControllers c;
  return c;
}

const AnimatorGraph& AnimatorControllers::get(std::string_view name) {
  // A graph added in code under this name is found here, so it needs no file.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const auto file = folder_ / (std::string(name) + ".json");
  const Json j = read_json_file(file);
  AnimatorGraph g;
  try {
    NoRefs refs;
    Codec<AnimatorGraph>::read(j, g, refs);
  } catch (const FieldError& e) {
    // Becomes a LoadError, the type Animator::resolve_graph catches, and gains the file's name.
    throw LoadError(file.string(), "", e.field(), e.problem());
  }
  if (auto p = g.problem(); !p.empty()) throw LoadError(file.string(), "", "", p);
  // Failures throw before this line, so a bad file is not remembered and the next call reads it
  // again.
  return cache_.emplace(std::string(name), std::move(g)).first->second;
}

}  // namespace engine
