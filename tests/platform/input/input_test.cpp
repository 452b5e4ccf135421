/*
 * Drives the input system frame by frame and checks what game code reads back. Events enter
 * through feed or through the script, the next Engine::step turns them into button, axis and touch
 * state, and the tests read that state until the following step replaces it. An InputMap decides
 * which keys, mouse buttons, pad controls and touch controls drive a named button or axis, and
 * changes to it have to reach the frames that follow. The last tests leave frames aside and check
 * the map's JSON form: its defaults, its round trip and the place named in an error.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

struct InputTest : ::testing::Test {
  Engine e;
  Input& in = input();
  void SetUp() override {
    Log::instance().set_echo(false);
    Log::instance().clear();
  }
};

struct Frame {
  // held is the state at the end of the frame's events, while down and up mark changes within it,
  // so down and up can both be true when held is false.
  bool held, down, up;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// Reads a key in update and again in late update: both must see the same frame.
class KeyWatcher : public Component {
  ENGINE_COMPONENT(KeyWatcher)
 public:
  // Gets one entry per update, in frame order, so a whole run can be compared with a list.
  std::vector<Frame> seen;
  bool late_agrees = true;
  void on_update() override {
    seen.push_back({input().get_button("Reload"), input().get_button_down("Reload"),
                    input().get_button_up("Reload")});
  }
  void on_late_update() override {
    // Reading seen.back() relies on on_update having run earlier in the same frame; on an empty
    // list it would be undefined behaviour.
    late_agrees = late_agrees && input().get_button_down("Reload") == seen.back().down;
  }
};

TEST_F(InputTest, PressedAndReleasedHoldForTheWholeFrameTheyHappenIn) {
  auto& w = e.scene().create_object("W").add_component<KeyWatcher>();
  // A press of two frames gives held and down in frame 1, held alone in frame 2, up alone in frame
  // 3 and nothing in frame 4.
  in.script().press_key(KeyCode::R, 2);
  for (int i = 0; i < 4; ++i) e.step(kFrame);
  EXPECT_EQ(
      w.seen,
      (std::vector<Frame>{
          {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}));
  EXPECT_TRUE(w.late_agrees);
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesReadsAsBoth) {
  // Both events arrive before one step. If the frame kept only the final state, a click shorter
  // than a frame would be lost, so both edges must survive although the button ends up released.
  in.feed(MouseButtonEvent{0, true});
  in.feed(MouseButtonEvent{0, false});
  e.step(kFrame);
  EXPECT_TRUE(in.get_button_down("Fire1"));
  EXPECT_TRUE(in.get_button_up("Fire1"));
  EXPECT_FALSE(in.get_button("Fire1"));
  EXPECT_TRUE(in.get_mouse_button_down(0));
}

TEST_F(InputTest, EverySourceOfAButtonPressesIt) {
  struct Case {
    const char* button;
    DeviceEvent press;
    DeviceEvent release;
  };
  // Fire1 and Jump come up more than once because their sources are tried one at a time. The
  // trigger is an analogue axis: 0.9 must count as pressed and 0 as released.
  const Case cases[] = {
      {"Fire1", MouseButtonEvent{0, true}, MouseButtonEvent{0, false}},
      {"Aim", MouseButtonEvent{1, true}, MouseButtonEvent{1, false}},
      {"Jump", KeyEvent{KeyCode::Space, true}, KeyEvent{KeyCode::Space, false}},
      {"Run", KeyEvent{KeyCode::LeftShift, true}, KeyEvent{KeyCode::LeftShift, false}},
      {"Crouch", KeyEvent{KeyCode::C, true}, KeyEvent{KeyCode::C, false}},
      {"Jump", PadButtonEvent{PadButton::South, true}, PadButtonEvent{PadButton::South, false}},
      {"Fire1", PadAxisEvent{PadAxis::RightTrigger, 0.9f}, PadAxisEvent{PadAxis::RightTrigger, 0}},
      {"Next", TouchControlEvent{"Next", true}, TouchControlEvent{"Next", false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    in.feed(c.press);
    e.step(kFrame);
    EXPECT_TRUE(in.get_button(c.button));
    EXPECT_TRUE(in.get_button_down(c.button));
    // Releasing within the case also puts the button back at rest, so that a later case on the
    // same button sees a down edge of its own.
    in.feed(c.release);
    e.step(kFrame);
    EXPECT_FALSE(in.get_button(c.button));
    EXPECT_TRUE(in.get_button_up(c.button));
  }
}

TEST_F(InputTest, ScriptedVirtualButtonIsHeldForItsFramesThenReleased) {
  in.script().press_button("ThrowGrenade", 3);
  std::vector<bool> held;
  // Two steps more than the press lasts, to show that the button is let go without a further call
  // and stays so.
  for (int i = 0; i < 5; ++i) {
    e.step(kFrame);
    held.push_back(in.get_button("ThrowGrenade"));
  }
  EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, false}));
}

// A view over the game holds the virtual input: the game reads nothing, the
// holder reads its own keys, and the press that lets go does nothing else.
TEST_F(InputTest, AHoldQuietsVirtualInputUntilTheInputStageAfterItIsLetGo) {
  // D drives Horizontal and the left Control key drives Fire1. Both stay down through the whole
  // test, so the last checks can show that the game gets them back without a new press.
  in.script().hold_key(KeyCode::D);
  in.script().hold_key(KeyCode::LeftControl);
  e.step(kFrame);
  // The hold works at once, with no step in between: the reads right below are already quiet,
  // although the last frame had resolved both keys as pressed.
  in.hold_virtual_input(true);
  EXPECT_FALSE(in.get_button("Fire1"));
  EXPECT_EQ(in.get_axis_raw("Horizontal"), 0);
  EXPECT_EQ(in.get_axis("Horizontal"), 0);
  EXPECT_TRUE(in.get_key(KeyCode::D));  // devices read as ever
  in.script().press_key(KeyCode::Escape);
  e.step(kFrame);
  EXPECT_FALSE(in.get_button_down("Cancel"));
  EXPECT_TRUE(in.get_button_down_through_hold("Cancel"));
  // Letting go waits for the next step. Were it immediate, the Escape press that closed the view
  // would still be this frame's down edge and the game would see Cancel as well.
  in.hold_virtual_input(false);
  EXPECT_TRUE(in.virtual_input_held());
  EXPECT_FALSE(in.get_button_down("Cancel"));  // not in the frame it closed
  e.step(kFrame);
  EXPECT_FALSE(in.virtual_input_held());
  EXPECT_TRUE(in.get_button("Fire1"));
  EXPECT_EQ(in.get_axis_raw("Horizontal"), 1);
}

TEST_F(InputTest, KeyAxesEaseWhileRawAxesJump) {
  in.script().hold_key(KeyCode::D);
  e.step(0.1);
  EXPECT_FLOAT_EQ(in.get_axis_raw("Horizontal"), 1);
  EXPECT_NEAR(in.get_axis("Horizontal"), 0.3, 1e-5);  // sensitivity 3 per second
  // From 0.3, another 0.3 s at 3 per second would give 1.2, so the value has to stop at the raw
  // value of 1.
  e.step(0.3);
  EXPECT_FLOAT_EQ(in.get_axis("Horizontal"), 1);
  in.script().release_key(KeyCode::D);
  in.script().hold_key(KeyCode::A);
  // Starting from zero, 0.1 s at 3 per second gives -0.3; easing down from 1 without the snap
  // would give 0.7.
  e.step(0.1);  // reversing snaps through zero first
  EXPECT_NEAR(in.get_axis("Horizontal"), -0.3, 1e-5);
}

TEST_F(InputTest, MouseMotionAndWheelDriveTheirAxesForOneFrame) {
  // Motion and wheel are both scaled by 0.1 here: 20 becomes 2, -10 becomes -1 and one wheel notch
  // back becomes -0.1. They are amounts per frame, so the second step, with no new motion, must
  // read zero.
  in.script().move_mouse({20, -10});
  in.script().scroll(-1);
  e.step(kFrame);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 2);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse Y"), -1);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse ScrollWheel"), -0.1f);
  e.step(kFrame);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, TouchesBeginMoveAndEndOverFrames) {
  // A tap of two frames is listed for three: Began, Stationary, then Ended with the finger already
  // up. Code that looks for the end of a touch depends on that third frame; in the fourth the list
  // is empty.
  in.script().tap({100, 50}, 2, 7);
  e.step(kFrame);
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  // The touch also moves the mouse position, so code that reads only the mouse follows a finger.
  EXPECT_EQ(in.mouse_position(), Vec2(100, 50));
  e.step(kFrame);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  e.step(kFrame);
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  e.step(kFrame);
  EXPECT_EQ(in.touch_count(), 0);
}

TEST_F(InputTest, ReboundButtonFollowsItsNewKeyOnly) {
  // Slot 0 held the Space binding. Replacing it must both silence Space and make J work, which the
  // two presses below check in turn.
  in.map().rebind_button("Jump", 0, ButtonBinding::of_key(KeyCode::J));
  in.script().press_key(KeyCode::Space);
  e.step(kFrame);
  EXPECT_FALSE(in.get_button("Jump"));
  in.script().press_key(KeyCode::J);
  e.step(kFrame);
  EXPECT_TRUE(in.get_button("Jump"));
  EXPECT_EQ(in.pressed_binding(), ButtonBinding::of_key(KeyCode::J));
}

// The frame resolves the bindings once; each way of changing them after frames
// have run must reach the next frame.
TEST_F(InputTest, BindingsChangedAfterFramesRanTakeEffectInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Input&)> change;
    const char* button;
    KeyCode key;
  };
  const Case cases[] = {
      {"rebind",
       [](Input& i) { i.map().rebind_button("Jump", 0, ButtonBinding::of_key(KeyCode::J)); },
       "Jump", KeyCode::J},
      {"new button",
       [](Input& i) { i.map().add_button_binding("Wave", ButtonBinding::of_key(KeyCode::H)); },
       "Wave", KeyCode::H},
      {"set_button",
       [](Input& i) { i.map().set_button("Reload", {ButtonBinding::of_key(KeyCode::K)}); },
       "Reload", KeyCode::K},
      {"new map",
       [](Input& i) {
         InputMap m = InputMap::defaults();
         m.set_button("Fire1", {ButtonBinding::of_key(KeyCode::F)});
         i.set_map(m);
       },
       "Fire1", KeyCode::F},
      {"map assigned",
       [](Input& i) {
         // Changes a copy and assigns it through the reference, so no setter of Input or InputMap
         // runs on the live map; the change must be noticed all the same.
         InputMap m = i.map();
         m.set_button("Crouch", {ButtonBinding::of_key(KeyCode::V)});
         i.map() = m;
       },
       "Crouch", KeyCode::V},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs a frame on the old bindings first, so that whatever the input resolved from them is
    // already in place when the change comes.
    e.step(kFrame);
    c.change(in);
    in.script().press_key(c.key);
    e.step(kFrame);
    EXPECT_TRUE(in.get_button(c.button));
    EXPECT_TRUE(in.get_button_down(c.button));
    // press_key without a count lasts one frame, so the release edge falls in this step.
    e.step(kFrame);
    EXPECT_TRUE(in.get_button_up(c.button));
  }
  // An axis set after frames ran reads at once, raw, and eases from rest
  // from the next stage on.
  AxisBinding lean;
  lean.negative = KeyCode::Q;
  lean.positive = KeyCode::E;
  // The key goes down before any axis uses it, so the axis defined later meets a key that is
  // already held.
  in.script().hold_key(KeyCode::E);
  e.step(kFrame);
  in.map().set_axis("Lean", AxisDefinition{{lean}});
  // No step has run since set_axis: the raw value comes straight from the held key, while the
  // eased one needs time to pass. After 0.1 s at 3 per second it reaches 0.3.
  EXPECT_EQ(in.get_axis_raw("Lean"), 1);
  EXPECT_EQ(in.get_axis("Lean"), 0);
  e.step(0.1);
  EXPECT_NEAR(in.get_axis("Lean"), 0.3, 1e-5);
  // A virtual button first forced after frames ran.
  in.set_virtual_button("Wave2", true);
  e.step(kFrame);
  EXPECT_TRUE(in.get_button("Wave2"));
}

TEST_F(InputTest, UnknownButtonReadsUnpressedAndWarnsOnce) {
  e.step(kFrame);
  EXPECT_FALSE(in.get_button_down("Fly"));
  EXPECT_FALSE(in.get_button("Fly"));
  int warnings = 0;
  // Each matching line adds 1. Two different reads of the same unknown name must leave a single
  // warning, or a read in every frame would flood the log.
  for (auto& l : Log::instance().lines()) warnings += l.text.find("'Fly'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(InputMapFile, ShippedMapNamesEveryButtonAndAxisAndMatchesTheDefaults) {
  const InputMap m = InputMap::load(SH_SOURCE_DIR "/assets/input.json");
  for (const char* b : {"Fire1", "Fire2", "Aim", "Jump", "Run", "Crouch", "Reload", "Interact",
                        "Next", "Prev", "ThrowGrenade", "Melee"})
    EXPECT_TRUE(m.has_button(b)) << b;
  for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
    EXPECT_TRUE(m.has_axis(a)) << a;
  // The shipped file and the defaults built into the code must be changed together; comparing
  // their JSON catches a difference in either one.
  EXPECT_EQ(m.to_json(), InputMap::defaults().to_json());
  EXPECT_EQ(InputMap::from_json(m.to_json()).to_json(), m.to_json());
}

TEST(InputMapFile, BadMapsNameWhereAndWhat) {
  // where is the exact path to the faulty value, with list positions in brackets; problem need
  // only occur somewhere in the message.
  struct Case {
    const char* json;
    const char* where;
    const char* problem;
  };
  const Case cases[] = {
      {R"([1])", "", "expected an object"},
      {R"({"buttons": {"Jump": [{"key": "Spcae"}]}})", "buttons.Jump[0].key",
       "unknown key 'Spcae'"},
      {R"({"buttons": {"Fire1": [{"mouse": 9}]}})", "buttons.Fire1[0].mouse", "mouse button"},
      {R"({"buttons": {"Fire1": [{"finger": 1}]}})", "buttons.Fire1[0]", "expected one of"},
      {R"({"buttons": {"Fire1": {"key": "A"}}})", "buttons.Fire1", "list of bindings"},
      {R"({"axes": {"Vertical": {"bindings": [{"negative": "S"}]}}})",
       "axes.Vertical.bindings[0].positive", ""},
      {R"({"axes": {"Mouse X": {"bindings": [{"mouse": "Z"}]}}})", "axes.Mouse X.bindings[0].mouse",
       "unknown mouse axis"},
      {R"({"axes": {"Mouse X": {"gravity": "high", "bindings": []}}})", "axes.Mouse X.gravity",
       "expected a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      InputMap::from_json(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "loaded";
    } catch (const InputMapError& e) {
      EXPECT_EQ(e.where(), c.where);
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an input map error: " << e.what();
    }
  }
}

TEST(InputMapFile, MissingFileGivesTheDefaultsAndABadOneNamesItself) {
  Log::instance().set_echo(false);
  Engine e;
  // Empties Jump first so that the map differs from the defaults; otherwise a load that did
  // nothing would pass too.
  input().map().set_button("Jump", {});
  input().load_map("/nonexistent/input.json");
  EXPECT_EQ(input().map().to_json(), InputMap::defaults().to_json());
  // The two loaders differ on a missing file: load_map on the input falls back to the defaults,
  // while InputMap::load throws.
  EXPECT_THROW(InputMap::load("/nonexistent/input.json"), LoadError);

  // The process id keeps test processes running side by side from sharing the file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("sh_input_map_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"axes": {"Vertical": {"bindings": [{"mouse": "Z"}]}}})";
  try {
    // A file that exists but is wrong must throw rather than fall back, and the error carries both
    // the file and the path of the faulty field.
    input().load_map(file);
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& err) {
    EXPECT_EQ(err.file(), file.string());
    EXPECT_EQ(err.field(), "axes.Vertical.bindings[0].mouse");
  }
  std::filesystem::remove(file);
}

}  // namespace
