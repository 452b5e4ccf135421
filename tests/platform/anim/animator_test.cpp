/*
 * Drives an animator's state graph by parameters and by elapsed clip time, and checks which state
 * it ends up in. Most tests share a fixture that reads one JSON graph, sets parameters between
 * frames and steps the engine, since a change takes effect at the next animation stage and not in
 * the setter. Several tests go on from the state an earlier step left, so the order of their steps
 * matters. The last two cover bone lookup and graphs loaded by name from a folder shared through a
 * singleton.
 */
#include "platform/anim/animator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

namespace {

// A power of two keeps frame sums exact, so normalized times and the trigger's logged time can be
// compared without a tolerance.
constexpr double kFrame = 0.125;

// A menu panel: opens, idles, and closes on "Close"; an animal's parameters too.
constexpr const char* kPanel = R"({
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "float"},
                 {"name": "Weapon", "type": "int", "value": 1}],
  "states": [
    {"name": "Open", "length": 0.5},
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Closing", "length": 0.5, "events": [{"time": 0.25, "message": "Faded"}]},
    {"name": "Closed", "length": 1},
    {"name": "Walk", "length": 1, "loop": true},
    {"name": "Sprint", "length": 1, "loop": true},
    {"name": "Rifle", "length": 1}],
  "transitions": [
    {"from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Any", "to": "Closing", "conditions": [{"parameter": "Close"}]},
    {"from": "Closing", "to": "Closed", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "ifNot"}]},
    {"from": "Walk", "to": "Sprint", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
    {"from": "Idle", "to": "Rifle", "conditions": [{"parameter": "Weapon", "mode": "equals", "threshold": 2}]}]
})";

// Needs a living Engine, because the path references are built on the current scene. Each call
// parses the text afresh, so a test may change its graph without touching another's.
AnimatorGraph panel_graph() {
  AnimatorGraph g;
  PathRefs none(Engine::current().scene());
  Codec<AnimatorGraph>::read(Json::parse(kPanel), g, none);
  return g;
}

class Panel : public Component {
  ENGINE_COMPONENT(Panel)
 public:
  int faded = 0;
  bool close_in_update = false;
  static void describe(ClassBuilder& b) { b.on("Faded", &Panel::Faded); }
  void Faded() { ++faded; }
  void on_update() override {
    if (close_in_update) get_animator().set_trigger("Close");
    // Cleared after one update, so the trigger is set once and the log holds a single entry.
    close_in_update = false;
  }
  // Looked up at each call and dereferenced directly, so the object must carry an Animator
  // whenever this runs.
  Animator& get_animator() { return *object().get_component<Animator>(); }
};
ENGINE_REGISTER_COMPONENT(Panel);

struct AnimatorTest : ::testing::Test {
  Engine e;
  SceneObject& o = e.scene().create_object("ShopPanel");
  Animator& a = o.add_component<Animator>();
  Panel& panel = o.add_component<Panel>();
  void SetUp() override {
    Log::instance().set_echo(false);
    // Enters the first state at once: the first test reads "Open" before any frame has run.
    a.set_graph(panel_graph());
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.step(kFrame);
  }
};

TEST_F(AnimatorTest, PanelOpensIdlesAndPlaysItsClosingStateOnClose) {
  EXPECT_EQ(a.current_state(), "Open");
  run(2);
  EXPECT_DOUBLE_EQ(a.normalized_time(), 0.5);
  // Four frames in all make 0.5 s, the whole length of "Open", which meets its exit time of 1.
  run(2);
  EXPECT_EQ(a.current_state(), "Idle");
  panel.close_in_update = true;
  run(1);  // set in update, taken in the same frame's animation stage
  EXPECT_EQ(a.current_state(), "Closing");
  EXPECT_FALSE(a.trigger_set("Close"));  // used up
  ASSERT_EQ(a.trigger_log().size(), 1u);
  EXPECT_EQ(a.trigger_log()[0].name, "Close");
  // Four frames came before, and the trigger is stamped with 0.625 s, so the clock has already
  // moved on when the update of the fifth frame runs.
  EXPECT_DOUBLE_EQ(a.trigger_log()[0].time, 5 * kFrame);
  // Closing lasts 0.5 s, or four frames. The transition from "Any" does not restart it, because
  // its trigger is used up.
  run(4);
  EXPECT_EQ(a.current_state(), "Closed");
  EXPECT_EQ(panel.faded, 1);  // the closing clip's event, once
}

TEST_F(AnimatorTest, ParametersDriveTransitionsByTheirConditions) {
  run(4);
  ASSERT_EQ(a.current_state(), "Idle");
  // The steps build on one another: Speed set in the first is what carries the second on to
  // Sprint.
  struct Step {
    std::function<void(Animator&)> set;
    const char* state;
  };
  const Step steps[] = {
      {[](Animator& x) { x.set_float("Speed", 0.9f); }, "Idle"},  // no way from Idle
      {[](Animator& x) { x.set_bool("Walk", true); }, "Sprint"},  // Walk, then Speed > 0.5
      {[](Animator& x) {
         // No condition on Walk, Speed or Weapon leads out of Sprint, so the state is set
         // directly.
         x.play("Idle");
         // Walk is still true from the step before and would let Idle go to Walk instead of Rifle.
         x.set_bool("Walk", false);
         x.set_integer("Weapon", 2);
       },
       "Rifle"},
  };
  for (const auto& s : steps) {
    s.set(a);
    // Two frames leave time for two transitions in a row, Idle to Walk and Walk to Sprint.
    run(2);
    EXPECT_EQ(a.current_state(), s.state);
  }
  EXPECT_EQ(a.get_integer("Weapon"), 2);
  EXPECT_FLOAT_EQ(a.get_float("Speed"), 0.9f);
}

TEST_F(AnimatorTest, ShowingThePanelAgainStartsOverWithDefaults) {
  a.set_trigger("Close");
  a.set_integer("Weapon", 5);
  // The trigger takes Open straight to Closing; six frames are enough for its 0.5 s and the exit
  // to Closed.
  run(6);
  ASSERT_EQ(a.current_state(), "Closed");
  o.set_active(false);
  o.set_active(true);
  EXPECT_EQ(a.current_state(), "Open");
  EXPECT_EQ(a.get_integer("Weapon"), 1);
}

TEST_F(AnimatorTest, UndeclaredParametersAreKeptForProbes) {
  a.set_trigger("Attack");
  a.set_bool("Run", true);
  run(1);
  EXPECT_TRUE(a.trigger_set("Attack"));  // nothing used it
  EXPECT_TRUE(a.get_bool("Run"));
  // Taking the log hands over its entries and leaves it empty, while reading it through
  // trigger_log leaves it as it is.
  EXPECT_EQ(a.take_trigger_log().size(), 1u);
  EXPECT_TRUE(a.trigger_log().empty());
}

// Names in conditions are looked up once; a handle, a parameter added later and a
// graph put in its place must all still be what the conditions read.
TEST_F(AnimatorTest, HandlesAndLaterParametersAndANewGraphDriveTheTransitions) {
  run(4);
  ASSERT_EQ(a.current_state(), "Idle");
  // Kept on purpose across the set_graph below, where the same handle must still reach the
  // parameter.
  const Animator::Handle walk = a.handle("Walk", AnimParamType::Bool);
  a.set_bool(walk, true);
  run(1);
  EXPECT_EQ(a.current_state(), "Walk");
  a.set_float("Speed", 0.9f);  // declared, set by name
  run(1);
  EXPECT_EQ(a.current_state(), "Sprint");
  // Asking for a handle creates the parameter, with false as its value, so a graph that comes
  // later can have conditions on it.
  const Animator::Handle hide = a.handle("Hide", AnimParamType::Bool);  // not declared
  EXPECT_TRUE(a.has_parameter("Hide"));
  EXPECT_FALSE(a.get_bool("Hide"));
  AnimatorGraph g = panel_graph();
  g.entry = "Idle";
  g.transitions.push_back({.from = "Idle", .to = "Closed", .conditions = {{.parameter = "Hide"}}});
  a.set_graph(g);
  ASSERT_EQ(a.current_state(), "Idle");
  a.set_bool(walk, false);
  run(1);
  EXPECT_EQ(a.current_state(), "Idle");
  a.set_bool(hide, true);
  run(1);
  EXPECT_EQ(a.current_state(), "Closed");
  // A bool keeps its value when a transition has used it, unlike a trigger.
  EXPECT_TRUE(a.get_bool("Hide"));
}

// A state left alone is not checked again until a parameter changes; every way
// of changing one (a handle, a name, a trigger) still wakes it at the next check.
TEST_F(AnimatorTest, AQuietStateWakesAtTheFirstChangeOfAParameter) {
  run(4);
  ASSERT_EQ(a.current_state(), "Idle");
  const Animator::Handle walk = a.handle("Walk", AnimParamType::Bool);
  a.set_bool(walk, false);  // the value it has: nothing to wake for
  // Twenty frames are 2.5 s, more than two passes of the loop, with no parameter changing.
  run(20);
  EXPECT_EQ(a.current_state(), "Idle");
  a.set_bool(walk, true);
  run(1);
  EXPECT_EQ(a.current_state(), "Walk");
  run(20);
  a.set_float("Speed", 0.9f);
  run(1);
  EXPECT_EQ(a.current_state(), "Sprint");
  run(20);
  a.set_trigger("Close");
  run(1);
  EXPECT_EQ(a.current_state(), "Closing");
}

// Conditions added to a graph's transition in place are read from the next check.
TEST_F(AnimatorTest, AConditionAddedInPlaceHoldsTheTransitionBack) {
  run(4);
  a.set_bool("Walk", true);
  run(1);
  ASSERT_EQ(a.current_state(), "Walk");
  // Edits the animator's own graph without calling set_graph, so nothing announces the new
  // condition.
  for (AnimTransition& t : a.graph.transitions)
    if (t.from == "Walk" && t.to == "Sprint")
      t.conditions.push_back({.parameter = "Weapon", .mode = "equals", .threshold = 2});
  // Speed above 0.5 was enough for Sprint until now. Weapon is still at its declared 1, so the
  // added condition fails and Walk stays.
  a.set_float("Speed", 0.9f);
  run(1);
  EXPECT_EQ(a.current_state(), "Walk");
  a.set_integer("Weapon", 2);
  run(1);
  EXPECT_EQ(a.current_state(), "Sprint");
}

TEST_F(AnimatorTest, BonesAreFoundThroughTheirBindingOrTheirName) {
  auto& hips = e.scene().create_object("Hips", &o);
  auto& hand = e.scene().create_object("Hand_R", &e.scene().create_object("Arm", &hips));
  // The path starts below the animator's object, which is why it does not name "ShopPanel".
  a.bones.push_back({"RightHand", "Hips/Arm/Hand_R"});
  EXPECT_EQ(a.bone("RightHand"), &hand);
  EXPECT_EQ(a.bone("Hips"), &hips);
  EXPECT_EQ(a.bone("LeftHand"), nullptr);
  EXPECT_TRUE(a.set_bone_local_rotation("RightHand", euler_degrees({0, 0, 90})));
  EXPECT_NEAR(hand.transform().local_euler_angles().z, 90, 1e-3);
}

TEST(AnimatorControllerFiles, NamedGraphsLoadAndBadOnesNameTheirFault) {
  Engine e;
  Log::instance().set_echo(false);
  const auto dir = std::filesystem::temp_directory_path() / "sh_animators_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "panel.json") << kPanel;
  // The transition leads to "B", which is not among the states, so loading must fail.
  std::ofstream(dir / "broken.json")
      << R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})";
  AnimatorControllers::instance().set_folder(dir);
  auto& o = e.scene().create_object("Panel");
  Animator& a = o.add_component<Animator>();
  a.controller = "panel";
  // An empty graph makes the animator take the one its controller names; the name has to be set
  // first.
  a.set_graph({});
  EXPECT_EQ(a.current_state(), "Open");
  EXPECT_THROW(AnimatorControllers::instance().get("broken"), LoadError);
  EXPECT_THROW(AnimatorControllers::instance().get("missing"), LoadError);
  Log::instance().clear();
  Animator& b = e.scene().create_object("Other").add_component<Animator>();
  b.controller = "missing";
  b.set_graph({});
  // Asking the controllers directly throws, but an animator with a bad name only logs it and is
  // left without a state.
  EXPECT_EQ(b.current_state(), "");
  EXPECT_TRUE(Log::instance().contains("missing"));
  // The instance is shared by the whole process, so it is cleared before its folder goes.
  AnimatorControllers::instance().clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
