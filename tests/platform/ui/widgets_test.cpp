/*
 * Runs the UI widgets inside a real Engine with one canvas and checks their values, screen
 * rectangles, hit results and draw calls. Tests build objects under that canvas, then either call
 * a widget directly or script pointer input and step the engine so the input is handled. What
 * sliders and drop-downs send ends up in a Settings component, which records it in order of
 * arrival. Expected positions rest on a 1280 by 720 screen with y growing upwards, so a widget
 * with default placement is centred on (640, 360).
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Takes what sliders and drop-downs send.
class Settings : public Component {
  ENGINE_COMPONENT(Settings)
 public:
  // Floats are widened to double here. Exact comparison still works because the tests send values
  // such as 7.5 that both types hold exactly.
  std::vector<double> volumes;
  std::vector<int> resolutions;
  static void describe(ClassBuilder& b) {
    // The names must match the strings in the actions the tests add to onValueChanged.
    b.on("SetVolume", &Settings::SetVolume).on("SetResolution", &Settings::SetResolution);
  }
  void SetVolume(float v) { volumes.push_back(v); }
  void SetResolution(int i) { resolutions.push_back(i); }
};
ENGINE_REGISTER_COMPONENT(Settings);

struct Widgets : ::testing::Test {
  Engine e;
  // Members are initialised in declaration order, so the engine has to stay above the two
  // references taken from its scene.
  SceneObject& canvas = e.scene().create_object("Canvas");
  Settings& settings = e.scene().create_object("Settings").add_component<Settings>();
  void SetUp() override {
    Log::instance().set_echo(false);
    canvas.add_component<Canvas>();
  }
  // A widget object under the canvas: size at the screen centre.
  SceneObject& widget(const char* name, Vec2 size) {
    auto& o = e.scene().create_object(name, &canvas);
    // Anchors and pivot keep their defaults, which put the rectangle round the screen centre:
    // {200, 20} covers x 540..740 and y 350..370.
    o.add_component<UiRect>().set_size_delta(size);
    return o;
  }
};

TEST_F(Widgets, SliderKeepsItsValueInRangeAndReportsOnlyChanges) {
  auto& s = widget("Volume", {200, 20}).add_component<Slider>();
  s.onValueChanged.actions.push_back({settings.object(), "Settings", "SetVolume", ""});
  // The list checked below begins with -20, so setting up the range must not send anything itself.
  s.set_min_value(-80);
  s.set_max_value(0);
  struct Case {
    float set;
    float expect;
  };
  // Four calls give three reports: -20 is sent, 15 is cut to 0 and sent, -200 is cut to -80 and
  // sent, and the last -80 changes nothing.
  for (auto [set, expect] : {Case{-20, -20}, Case{15, 0}, Case{-200, -80}, Case{-80, -80}}) {
    s.set_value(set);
    EXPECT_FLOAT_EQ(s.value(), expect) << set;
  }
  EXPECT_EQ(settings.volumes, (std::vector<double>{-20, 0, -80}));
  s.set_whole_numbers(true);
  // Rounds to the nearest whole number; cutting off the fraction would give -2.
  s.set_value(-2.6f);
  EXPECT_FLOAT_EQ(s.value(), -3);
  s.set_min_value(-1);  // narrowing the range pulls the value in
  EXPECT_FLOAT_EQ(s.value(), -1);
}

TEST_F(Widgets, DraggingASliderFollowsThePointerAcrossItsWidth) {
  auto& s = widget("Zoom", {200, 20}).add_component<Slider>();  // x 540..740
  s.set_max_value(30);
  s.onValueChanged.actions.push_back({settings.object(), "Settings", "SetVolume", ""});
  // 590 is 50 of 200 pixels along the slider, a quarter of the way, and a quarter of 30 is 7.5.
  input().script().move_pointer({590, 360});
  input().script().press_mouse(0, 2);
  e.step(kFrame);
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
  // No new press is scripted here, so the slider has to keep following the pointer from the press
  // made before the first step.
  input().script().move_pointer({900, 360});  // past the end: the maximum
  e.step(kFrame);
  EXPECT_FLOAT_EQ(s.value(), 30);
  EXPECT_EQ(settings.volumes, (std::vector<double>{7.5, 30}));
}

TEST_F(Widgets, DropdownShowsItsChoiceAndChoosesFromItsOpenList) {
  auto& caption = widget("Label", {100, 30}).add_component<Text>();
  auto& d = widget("Resolution", {200, 40}).add_component<Dropdown>();  // y 340..380
  d.captionText = &caption;
  d.onValueChanged.actions.push_back({settings.object(), "Settings", "SetResolution", ""});
  // Adding options shows the first one in the caption but sends nothing: the list checked at the
  // end starts with the 2 from set_value.
  d.add_options({"800 x 600", "1280 x 720", "1920 x 1080"});
  EXPECT_EQ(caption.text, "800 x 600");
  d.set_value(7);  // kept within the options
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(caption.text, "1920 x 1080");
  input().script().click({640, 360});  // opens the list
  e.step(kFrame);
  e.step(kFrame);
  ASSERT_TRUE(d.expanded());
  // Rows are as high as the box and hang below its lower edge at 340, so the second covers
  // 260..300 and holds y 290.
  input().script().click({640, 290});  // the second entry, 300..340 is the first
  e.step(kFrame);
  EXPECT_EQ(d.value(), 1);
  EXPECT_FALSE(d.expanded());
  EXPECT_EQ(d.shown_text(), "1280 x 720");
  e.step(kFrame);
  input().script().click({640, 360});  // the entry already shown, picked again, is sent again
  e.step(kFrame);
  e.step(kFrame);
  input().script().click({640, 290});
  e.step(kFrame);
  // The 2 comes from set_value(7), the two 1s from the picks. Unlike the slider, a pick is
  // reported even when the value stays the same.
  EXPECT_EQ(settings.resolutions, (std::vector<int>{2, 1, 1}));
  d.clear_options();
  EXPECT_EQ(d.shown_text(), "");
}

TEST_F(Widgets, ADropdownNearTheBottomOpensItsListUpToStayOnTheScreen) {
  auto& o = widget("Resolution", {200, 40});
  auto* r = o.get_component<UiRect>();
  r->set_anchor_min(Vec2(0.5f, 0));
  r->set_anchor_max(Vec2(0.5f, 0));
  r->set_pivot(Vec2(0.5f, 0));
  r->set_anchored_position({0, 60});  // y 60..100: room for one row and a half below
  auto& d = o.add_component<Dropdown>();
  d.add_options({"800 x 600", "1280 x 720", "1920 x 1080"});
  // Three rows of 40 need 120 pixels, but only 60 lie below the box. Hung there, the last row
  // would cover -60..-20; the whole list moves up by 60, so that row lands on 0..40 and the first
  // on 80..120, over the box itself.
  EXPECT_EQ(d.item_rect(2), (ScreenRect{{540, 0}, {740, 40}}));
  EXPECT_EQ(d.item_rect(0), (ScreenRect{{540, 80}, {740, 120}}));
  d.show();
  EXPECT_EQ(d.item_at({640, 20}), 2);
}

TEST_F(Widgets, AListFoldedShutTakesNoPressesUntilItOpens) {
  auto& list = widget("Container", {300, 200});
  auto& entry = e.scene().create_object("Entry", &list);
  entry.add_component<UiRect>().set_size_delta({100, 40});  // a fixed size, not squashed itself
  auto& button = entry.add_component<Button>();
  // The entry stays centred on the tested point at each height, so only the parent's scale can
  // decide the result. The heights lie on both sides of kFoldedShut.
  for (float height : {0.0f, 0.005f, 0.5f, 1.0f}) {
    list.transform().set_local_scale({1, height, 1});
    EXPECT_EQ(ui().selectable_at({640, 360}) == &button, height >= kFoldedShut) << height;
  }
}

TEST_F(Widgets, RectanglesFollowAnchorsPivotAndParents) {
  struct Case {
    Vec2 anchor_min, anchor_max, pivot, position, size;
    ScreenRect expect;
  };
  // With both anchors on one point, size is the full size and position moves the pivot: in the
  // fourth row the top right corner sits at (1270, 710) and 64 by 32 extends down and left. With
  // anchors apart, size is added to the span: 1280 - 20 leaves 1260, centred as 10..1270.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{590, 335}, {690, 385}}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{10, 10}, {1270, 710}}},
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {64, 32}, {{1206, 678}, {1270, 710}}},
      {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {{5, 5}, {15, 15}}},
  };
  auto& r = *widget("R", {0, 0}).get_component<UiRect>();
  // One rectangle serves all rows, so each row sets all five properties and nothing is left from
  // the row before.
  for (const auto& c : cases) {
    r.set_anchor_min(c.anchor_min);
    r.set_anchor_max(c.anchor_max);
    r.set_pivot(c.pivot);
    r.set_anchored_position(c.position);
    r.set_size_delta(c.size);
    EXPECT_EQ(r.screen_rect(), c.expect) << c.size.x;
  }
  // A child stretched over the right half of its parent.
  r.set_anchor_min(Vec2(0));
  r.set_anchor_max(Vec2(0));
  r.set_pivot(Vec2(0));
  r.set_anchored_position(Vec2(100, 100));
  r.set_size_delta(Vec2(200, 100));
  auto& child = e.scene().create_object("C", &r.object()).add_component<UiRect>();
  child.set_anchor_min({0.5f, 0});
  child.set_anchor_max({1, 1});
  child.set_size_delta(Vec2(0));
  EXPECT_EQ(child.screen_rect(), (ScreenRect{{200, 100}, {300, 200}}));
  // The parent's corner moves to (640 + 100, 720 + 100), giving x 740..940, and the child keeps
  // the right half, 840..940. Rectangles are not cut to the screen.
  input().screen().width = 640;  // the screen follows the window
  r.set_anchor_min(Vec2(1));
  r.set_anchor_max(Vec2(1));
  EXPECT_EQ(child.screen_rect(), (ScreenRect{{840, 820}, {940, 920}}));
}

TEST_F(Widgets, ACanvasLaidOutForOneHeightScalesWithTheScreen) {
  canvas.get_component<Canvas>()->referenceHeight = 720;
  auto& r = *widget("Button", {200, 60}).get_component<UiRect>();
  r.set_anchor_min(Vec2(0));
  r.set_anchor_max(Vec2(0));
  r.set_pivot(Vec2(0));
  r.set_anchored_position({40, 100});
  auto& inner = e.scene().create_object("Label", &r.object()).add_component<UiRect>();
  inner.fill_parent();
  inner.set_size_delta({-20, -20});  // a 10-pixel margin at the reference height
  // The picture is on the label and the button object has only a rectangle, so the hit below is
  // expected on the label.
  inner.object().add_component<Image>();
  struct Case {
    int width, height;
    ScreenRect button, label;
  };
  // The scale is screen height over 720: 0.5 at 360 and 1.5 at 1080. It applies to positions,
  // sizes and margins alike, so the margin of 10 becomes 5 or 15.
  const Case cases[] = {
      {1280, 720, {{40, 100}, {240, 160}}, {{50, 110}, {230, 150}}},
      {640, 360, {{20, 50}, {120, 80}}, {{25, 55}, {115, 75}}},
      {1920, 1080, {{60, 150}, {360, 240}}, {{75, 165}, {345, 225}}},
  };
  for (const Case& c : cases) {
    input().screen().width = c.width;
    input().screen().height = c.height;
    EXPECT_EQ(r.screen_rect(), c.button) << c.height;
    EXPECT_EQ(inner.screen_rect(), c.label) << c.height;
    EXPECT_EQ(ui().hit(c.button.center()), &inner.object()) << "presses land where it is drawn";
  }
}

TEST_F(Widgets, ImageFillAndGroupAlphaStayInTheirRanges) {
  auto& img = widget("Bar", {10, 10}).add_component<Image>();
  for (auto [set, expect] : {std::pair{0.25f, 0.25f}, {1.5f, 1.f}, {-1.f, 0.f}}) {
    img.set_fill_amount(set);
    EXPECT_FLOAT_EQ(img.fill_amount(), expect);
  }
  canvas.add_component<CanvasGroup>().alpha = 0.5f;
  // Alphas of nested groups multiply: 0.5 on the canvas times 0.5 here is 0.25.
  img.object().add_component<CanvasGroup>().alpha = 0.5f;
  EXPECT_FLOAT_EQ(group_state(img.object()).alpha, 0.25f);
}

TEST_F(Widgets, AWidgetStraightUnderACanvasIsHitOnlyInsideItsOwnRectangle) {
  auto& buy = widget("Buy", {100, 100});  // the canvas has no rectangle of its own
  buy.add_component<Image>();
  auto& button = buy.add_component<Button>();
  EXPECT_EQ(ui().selectable_at({640, 360}), &button);
  EXPECT_EQ(ui().selectable_at({100, 100}), nullptr);
}

TEST_F(Widgets, AWidgetSwitchedOffByItsOwnFlagIsGreyedWithWhatItHolds) {
  auto& buy = widget("Buy", {200, 60});
  auto& button = buy.add_component<Button>();
  auto& label = e.scene().create_object("Label", &buy);
  // A sibling of the button under the same canvas, so it must stay white in each case.
  auto& price = widget("Price", {80, 20});
  const Color white{};
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Color button_tint;
  };
  const Case cases[] = {
      {"interactable", [] {}, white},
      {"not interactable", [&] { button.interactable = false; }, kGreyedTint},
      {"locked by a group only", [&] { canvas.add_component<CanvasGroup>().interactable = false; },
       white},
      {"component disabled",
       [&] {
         button.interactable = false;
         button.set_enabled(false);
       },
       white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    button.interactable = true;
    button.set_enabled(true);
    // The group added by the third case stays on the canvas, so it is unlocked again before the
    // next case is arranged.
    if (auto* g = canvas.get_component<CanvasGroup>()) g->interactable = true;
    c.arrange();
    EXPECT_EQ(widget_tint(buy), c.button_tint);
    EXPECT_EQ(widget_tint(label), c.button_tint);  // its label with it
    EXPECT_EQ(widget_tint(price), white);
  }
}

// Draws a crosshair and a label each overlay pass.
class Crosshair : public Component {
  ENGINE_COMPONENT(Crosshair)
 public:
  int passes = 0;
  void on_overlay() override {
    ++passes;
    gui::set_color({1, 1, 1, 0.8f});
    gui::draw_texture({10, 20, 32, 32}, "crosshair");
    gui::label_style().fontSize = 24;
    gui::label({0, 0, 100, 20}, "H " + std::to_string(passes));
  }
};

TEST_F(Widgets, OverlayDrawListHoldsOnlyThisFramesCalls) {
  e.scene().create_object("Gun").add_component<Crosshair>();
  e.step(kFrame);
  e.step(kFrame);
  // Two steps ran two passes of two calls. A size of 2 and the text "H 2" show that the first pass
  // was dropped.
  const auto& list = gui::draw_list().commands();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, DrawCommand::Kind::Picture);
  EXPECT_EQ(list[0].content, "crosshair");
  EXPECT_EQ(list[0].rect, (GuiRect{10, 20, 32, 32}));
  EXPECT_FLOAT_EQ(list[0].color.a, 0.8f);
  EXPECT_EQ(list[1].content, "H 2");
  EXPECT_EQ(list[1].style.fontSize, 24);
}

}  // namespace
