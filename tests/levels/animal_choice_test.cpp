// The creator panel's pieces: the chosen names and their labels, and the
// selector that pages through one display object at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/animal_creater.hpp"
#include "levels/animal_selector.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"

using namespace engine;
using game::AnimalCreater;
using game::AnimalSelector;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Choice : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::instance().set_echo(false);
    // The label's Text sits on a child and not on the root, so whoever fills it in has to search
    // below the object it created.
    Templates::instance().add(
        "NameLabel", {{"name", "NameLabel"},
                      {"components", {{{"type", "UiRect"}}}},
                      {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
    input().load_map(SH_SOURCE_DIR "/assets/input.json");
  }
  void TearDown() override { Log::instance().set_echo(true); }
  void run(double s) {
    for (long i = 0, n = static_cast<long>(s / kFrame + 0.5); i < n; ++i) e.step(kFrame);
  }
  // Reads the texts in child order, inactive ones included. Each child must contain a Text,
  // because the result is used without a null check.
  std::vector<std::string> labels(SceneObject& parent) {
    std::vector<std::string> out;
    for (SceneObject* c : parent.children())
      out.push_back(c->get_component_in_children<Text>(true)->text);
    return out;
  }
};

// Repeats matter because the hunt draws from this list: three Lions and one Wolf make Lions three
// times as likely.
TEST_F(Choice, EachPressAddsItsNameAndALabelInOrderRepeatsIncluded) {
  SceneObject& names = e.scene().create_object("Names");
  auto& creater = e.scene().create_object("Panel").add_component<AnimalCreater>();
  creater.parentPanel = names;
  creater.nameTemplate = {"NameLabel"};
  for (int i = 0; i < 3; ++i) creater.Create_Lion();
  creater.Create_Wolf();
  EXPECT_EQ(creater.chosen(), (std::vector<std::string>{"Lion", "Lion", "Lion", "Wolf"}));
  EXPECT_EQ(labels(names), (std::vector<std::string>{"Lion", "Lion", "Lion", "Wolf"}));
}

// Whatever is missing, the choice itself still counts.
TEST_F(Choice, AMissingPanelTemplateOrLabelOnlySkipsTheLabel) {
  // A template that can be created but has no Text anywhere, for the last case below.
  Templates::instance().add("Bare", {{"name", "Bare"}});
  SceneObject& names = e.scene().create_object("Names");
  struct Case {
    const char* what;
    bool parent;
    const char* tmpl;
  };
  for (const Case& c :
       {Case{"no parent", false, "NameLabel"}, Case{"no template", true, ""},
        Case{"template file missing", true, "NoSuchLabel"}, Case{"no text in it", true, "Bare"}}) {
    SCOPED_TRACE(c.what);
    // A new component for each case, so its list starts empty and must end with exactly one name,
    // while the Names panel is shared by all four.
    auto& creater = e.scene().create_object("Panel").add_component<AnimalCreater>();
    if (c.parent) creater.parentPanel = names;
    creater.nameTemplate = {c.tmpl};
    creater.Create_Stag();
    EXPECT_EQ(creater.chosen(), std::vector<std::string>{"Stag"});
  }
  // The Bare object may remain under the panel, but none of the cases may have left a child with a
  // text.
  for (SceneObject* child : names.children())
    EXPECT_EQ(child->get_component_in_children<Text>(true), nullptr);
}

// Builds a selector from scene data so that its entries are resolved from paths, as in a real
// scene. Each path names a child of the selector itself, which is why switching the selector off
// also takes its entries off screen.
struct Selector : Choice {
  std::vector<SceneObject*> shown;
  AnimalSelector* selector = nullptr;
  void make(int entries) {
    Json weapons = Json::array(), children = Json::array();
    for (int i = 0; i < entries; ++i) {
      children.push_back({{"name", "Entry_" + std::to_string(i)}});
      weapons.push_back("/Selector/Entry_" + std::to_string(i));
    }
    load_scene_json(e.scene(),
                    {{"objects",
                      {{{"name", "Selector"},
                        {"components", {{{"type", "AnimalSelector"}, {"Weapons", weapons}}}},
                        {"children", children}}}}},
                    "selector");
    selector = e.scene().find_component<AnimalSelector>();
    for (int i = 0; i < entries; ++i) shown.push_back(e.scene().find("Selector")->child(i));
    run(3);  // past the first lock
  }
  // Returns the positions of all active entries rather than the first, so two shown at once, or
  // none, make a comparison fail.
  std::vector<int> on() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
      if (shown[static_cast<std::size_t>(i)]->active_self()) out.push_back(i);
    return out;
  }
  void press(const char* button) {
    input().script().press_button(button);
    e.step(kFrame);
  }
};

TEST_F(Selector, ShowsTheFirstEntryAfterHalfASecond) {
  make(5);
  EXPECT_EQ(on(), std::vector<int>{0});
}

// The index moves with the press, the display only half a second later: from 0, Prev gives 4 at
// once, entry 0 is still shown after 0.4 seconds, and entry 4 after 0.6.
TEST_F(Selector, NextAndPrevWrapAndTakeEffectHalfASecondLater) {
  make(5);
  press("Prev");
  EXPECT_EQ(selector->currentWeapon, 4);
  run(0.4);
  EXPECT_EQ(on(), std::vector<int>{0});
  run(0.2);
  EXPECT_EQ(on(), std::vector<int>{4});
  run(2);
  press("Next");
  run(0.6);
  EXPECT_EQ(on(), std::vector<int>{0}) << "from the last back to the first";
}

// The presses come at about 0, 1 and 2.1 seconds. The second falls inside the two-second lock and
// is dropped, not queued, so the display goes from 1 to 2 and not to 3.
TEST_F(Selector, AcceptsOneChangeEveryTwoSeconds) {
  make(5);
  press("Next");
  run(1);
  press("Next");
  run(0.6);
  EXPECT_EQ(on(), std::vector<int>{1});
  run(0.5);
  press("Next");
  run(0.6);
  EXPECT_EQ(on(), std::vector<int>{2});
}

// The first press has already moved the index to 1 when the panel goes off, 0.3 seconds before the
// display would follow. Entry 0 is therefore still on, and the next press, which leads to 2, must
// hide it although it is not the entry just before.
TEST_F(Selector, APanelSwitchedOffMidChangeNeverLeavesTwoShown) {
  make(5);
  press("Next");
  run(0.2);
  e.scene().find("Selector")->set_active(false);  // its routines end with it
  run(1);
  e.scene().find("Selector")->set_active(true);
  // Waits out a full lock after the panel returns, so the next press is accepted.
  run(2);
  press("Next");
  run(0.6);
  EXPECT_EQ(on(), std::vector<int>{2});
}

// With a count of zero there is nothing to wrap around to, so the index must stay at 0 in both
// directions instead of going negative or past the end.
TEST_F(Selector, WithNoEntriesPressesChangeNothing) {
  make(0);
  press("Next");
  run(2.5);
  press("Prev");
  run(1);
  EXPECT_EQ(selector->currentWeapon, 0);
}

}  // namespace
