/*
 * Feeds clicks, taps and raw mouse events through whole engine frames and checks which of them
 * reach a button's action or a virtual button. The fixture loads a small menu from JSON whose
 * button calls a component that only counts. A test arranges the scene, queues input, steps the
 * engine and compares the counts. Input does nothing until a step, and a scripted click needs two:
 * one for the press and one for the release.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/touch_control.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// The menu a button opens, and what an update of the same frame saw of it.
class Shop : public Component {
  ENGINE_COMPONENT(Shop)
 public:
  // Static because the scene loader creates the component; the tests read the count without
  // looking it up. It outlives a scene reset, so SetUp sets it back to 0.
  static inline int opened = 0;
  // -1 means no update has looked yet. The first update after that stores the count it sees, and
  // later ones leave it until a test writes -1 again.
  static inline int opened_before_update = -1;
  // This string is what the "action" of a button in the scene JSON must match.
  static void describe(ClassBuilder& b) { b.on("OpenShopPanel", &Shop::OpenShopPanel); }
  void OpenShopPanel() { ++opened; }
  void on_update() override {
    if (opened_before_update < 0) opened_before_update = opened;
  }
};
ENGINE_REGISTER_COMPONENT(Shop);

// A canvas with a panel, a 200 x 100 button at the screen centre bound to
// Shop.OpenShopPanel, and a cover picture over the screen's left quarter.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Shop"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]}, {"type": "CanvasGroup"}],
     "children": [
      {"name": "Shop", "components": [
        {"type": "UiRect", "sizeDelta": [200, 100]},
        {"type": "Image", "sprite": "button"},
        {"type": "Button", "onClick": [{"target": "/Manager", "component": "Shop",
                                        "action": "OpenShopPanel"}]}]},
      {"name": "Cover", "active": false, "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0],
         "pivot": [0, 0]},
        {"type": "Image"}]}]}]}]})";

struct ButtonPress : ::testing::Test {
  Engine e;
  // The button spans 200 x 100 around this point: x from 540 to 740, y from 310 to 410.
  const Vec2 centre{640, 360};
  void SetUp() override {
    Log::instance().set_echo(false);
    Shop::opened = 0;
    Shop::opened_before_update = -1;
    load_scene_json(e.scene(), Json::parse(kMenu), "menu.json");
  }
  SceneObject& find(const char* path) { return *e.scene().find(path); }
  Button& button() { return *find("Canvas/Panel/Shop").get_component<Button>(); }
  // Steps once for the press and once for the release, and returns how many times the action ran
  // in between. Being a difference, it works whatever the count was before.
  int click(Vec2 at) {
    const int before = Shop::opened;
    input().script().click(at);
    e.step(kFrame);
    e.step(kFrame);
    return Shop::opened - before;
  }
};

TEST_F(ButtonPress, ClickRunsTheActionInTheInputStageBeforeAnyUpdate) {
  input().script().move_pointer(centre);
  input().script().press_mouse(0, 1);
  e.step(kFrame);              // press and release in the same frame's feed is one click
  EXPECT_EQ(Shop::opened, 0);  // released next frame
  e.step(kFrame);
  EXPECT_EQ(Shop::opened, 1);
  // Armed again so the next update records the count. One click has been counted, so a recorded 2
  // proves the second action ran before that update; had it run later, the update would have
  // stored 1.
  Shop::opened_before_update = -1;
  input().feed(MouseButtonEvent{0, true});
  input().feed(MouseButtonEvent{0, false});
  e.step(kFrame);
  EXPECT_EQ(Shop::opened_before_update, 2);
}

TEST_F(ButtonPress, OnlyAnActiveInteractableTopmostButtonIsClicked) {
  struct Case {
    const char* name;
    std::function<void(ButtonPress&)> arrange;
    Vec2 at;
    int clicks;
  };
  // Both 600 and 700 are on the button, but the cover ends at x 640, so only 600 lies under it.
  // The last case presses the same point as the covered one, and the click gets through because
  // the cover's group no longer blocks it.
  const Case cases[] = {
      {"plain", [](ButtonPress&) {}, centre, 1},
      {"outside", [](ButtonPress&) {}, {100, 100}, 0},
      {"not interactable", [](ButtonPress& t) { t.button().interactable = false; }, centre, 0},
      {"switched off", [](ButtonPress& t) { t.find("Canvas/Panel/Shop").set_active(false); },
       centre, 0},
      {"disabled", [](ButtonPress& t) { t.button().set_enabled(false); }, centre, 0},
      {"panel locked by its group",
       [](ButtonPress& t) {
         // The button's own flag stays true; the group above it is enough to refuse the click.
         t.find("Canvas/Panel").get_component<CanvasGroup>()->interactable = false;
       },
       centre, 0},
      {"covered by a picture on top",
       [](ButtonPress& t) { t.find("Canvas/Panel/Cover").set_active(true); },
       {600, 360},
       0},
      {"beside the cover",
       [](ButtonPress& t) { t.find("Canvas/Panel/Cover").set_active(true); },
       {700, 360},
       1},
      {"group lets presses through the cover",
       [](ButtonPress& t) {
         t.find("Canvas/Panel/Cover").set_active(true);
         t.find("Canvas/Panel/Cover").add_component<CanvasGroup>().blocksRaycasts = false;
       },
       {600, 360},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so that a switched-off button or a shown cover does not carry
    // over into the next.
    e.reset_scene();
    load_scene_json(e.scene(), Json::parse(kMenu), "menu.json");
    c.arrange(*this);
    EXPECT_EQ(click(c.at), c.clicks);
  }
}

TEST_F(ButtonPress, ReleaseOutsideThePressedButtonDoesNotClick) {
  input().script().move_pointer(centre);
  input().feed(MouseButtonEvent{0, true});
  e.step(kFrame);
  // The press landed on the button a frame earlier; a click needs the release over it as well.
  input().script().move_pointer({10, 10});
  input().feed(MouseButtonEvent{0, false});
  e.step(kFrame);
  EXPECT_EQ(Shop::opened, 0);
}

TEST_F(ButtonPress, AFingerTapClicksToo) {
  input().script().tap(centre, 1, 3);
  e.step(kFrame);
  e.step(kFrame);
  EXPECT_EQ(Shop::opened, 1);
}

TEST_F(ButtonPress, MissingTargetOrActionWarnsAndOthersStillRun) {
  // Drops the messages of loading, so the texts found below come from the press.
  Log::instance().clear();
  // The good action now stands between one without a target and one with an unknown name. It still
  // runs exactly once, and press() reports true although its neighbours failed.
  button().onClick.actions.insert(button().onClick.actions.begin(),
                                  UiAction{{}, "Shop", "OpenShopPanel", ""});
  button().onClick.actions.push_back(UiAction{find("Manager"), "Shop", "CloseEverything", ""});
  EXPECT_TRUE(button().press());
  EXPECT_EQ(Shop::opened, 1);
  EXPECT_TRUE(Log::instance().contains("has no target"));
  EXPECT_TRUE(Log::instance().contains("CloseEverything"));
}

TEST_F(ButtonPress, TouchControlHoldsItsVirtualButtonFromTheFrameTheFingerComesDown) {
  auto& fire = find("Canvas/Panel").add_component<TouchControl>();
  fire.control = "Fire1";
  find("Canvas/Panel/Shop").set_active(false);
  // The finger stays down for two frames: the first step gives the down edge, the second still
  // reads held, and the third reads released.
  input().script().tap({50, 50}, 2, 1);
  e.step(kFrame);
  EXPECT_TRUE(input().get_button_down("Fire1"));
  e.step(kFrame);
  EXPECT_TRUE(input().get_button("Fire1"));
  e.step(kFrame);
  EXPECT_FALSE(input().get_button("Fire1"));
}

// A press the interface takes (on a button, or on any shown picture such as a
// panel's) moves no virtual button bound to the mouse, from its press to its
// release, so it never fires; elsewhere the mouse works as bound.
TEST_F(ButtonPress, APressOnAShownPanelIsTheInterfacesAndNeverReachesTheMouseBoundButtons) {
  find("Canvas/Panel/Cover").set_active(true);
  struct Case {
    const char* where;
    Vec2 at;
    bool taken;
  };
  const Case cases[] = {{"button", centre, true},
                        {"cover picture", {100, 360}, true},
                        {"open screen", {1200, 700}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Asked before any press is fed, so the answer depends on the point alone.
    EXPECT_EQ(ui().takes_press_at(c.at), c.taken);
    input().script().move_pointer(c.at);
    input().feed(MouseButtonEvent{0, true});
    e.step(kFrame);
    EXPECT_EQ(input().get_button_down("Fire1"), !c.taken);
    // A step without new events: a taken press must stay hidden while it is held, not just in its
    // first frame.
    e.step(kFrame);
    EXPECT_EQ(input().get_button("Fire1"), !c.taken);
    EXPECT_TRUE(input().get_mouse_button(0)) << "the raw button still reads pressed";
    input().feed(MouseButtonEvent{0, false});
    e.step(kFrame);
    EXPECT_EQ(input().get_button_up("Fire1"), !c.taken);

    // Both events arrive before one step. On the open screen the down edge must still show for
    // that frame; over the interface it must not.
    input().feed(MouseButtonEvent{0, true});  // pressed and let go between two frames
    input().feed(MouseButtonEvent{0, false});
    e.step(kFrame);
    EXPECT_EQ(input().get_button_down("Fire1"), !c.taken);
    // Lets the quick press pass before the next case moves the pointer.
    e.step(kFrame);
  }
  find("Canvas/Panel/Cover").set_active(false);
  EXPECT_FALSE(ui().takes_press_at({100, 360})) << "a hidden panel takes nothing";
}

}  // namespace
