/*
 * Checks where a layout group puts its children, when it lays them out again and how its settings
 * load from JSON. The fixture builds a canvas and a padded group in code; tests add children, call
 * arrange() or step a frame, and read back rectangles on the screen. arrange() tells whether it
 * had anything to do, which the test of changes rests on. Y grows upwards, so a child's top edge
 * is its larger y, and rows and columns run towards smaller numbers.
 */
#include "platform/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/field_access.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_rect.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// A 400 x 200 group at the centre of the 1280 x 720 screen: its top-left
// corner is at (440, 460), bottom-left origin. Padding 5 all round.
struct Layout : ::testing::Test {
  Engine e;
  SceneObject& canvas = e.scene().create_object("Canvas");
  SceneObject& group_object = e.scene().create_object("Names", &canvas);
  // Null until SetUp adds the component; the two objects above already exist by then.
  LayoutGroup* group = nullptr;
  void SetUp() override {
    Log::instance().set_echo(false);
    canvas.add_component<Canvas>();
    group_object.add_component<UiRect>().set_size_delta({400, 200});
    group = &group_object.add_component<LayoutGroup>();
    // Leaves 390 x 190 for the children, from x 445 to 835 and from y 265 to 455.
    group->padding = {5, 5, 5, 5};
  }
  SceneObject& child(Vec2 size, Vec2 pivot = Vec2(0.5f)) {
    auto& o = e.scene().create_object("Label", &group_object);
    auto& r = o.add_component<UiRect>();
    r.set_size_delta(size);
    r.set_pivot(pivot);
    r.set_anchored_position({-300, 999});  // where a copied template would leave it
    return o;
  }
  static ScreenRect rect(const SceneObject& o) { return o.get_component<UiRect>()->screen_rect(); }
};

TEST_F(Layout, PlacesChildrenInARowAColumnOrAGridWithSpacingAndAlignment) {
  // Worked from the padded area. Row: the fourth starts at 445 + 100 + 10 + 60 + 10 + 100 + 10 =
  // 735; centred, the tops are 360 + 25 and 360 + 15. Column: tops at 455, 395, 355 and 295, with
  // left edges at 835 - 100 and 835 - 60. Grid with 0 columns: three cells of 100 with gaps of 10
  // take 320 and a fourth would need 430, so the fourth child opens a second row. Two columns at
  // the bottom: two rows are 110 tall, so the top is 265 + 110 = 375.
  struct Case {
    const char* name;
    LayoutKind kind;
    TextAnchor align;
    int columns;
    // Top-left corners of the first, second and fourth child.
    Vec2 first, second, fourth;
  };
  // Children 100 x 50, the second 60 x 30; spacing 10 across and down.
  // The row is 390 wide, the padded width; the column 210 tall, the grid 320 x 110.
  const Case cases[] = {
      {"row from the upper left",
       LayoutKind::Row,
       TextAnchor::UpperLeft,
       0,
       {445, 455},
       {555, 455},
       {735, 455}},
      {"row centred, each child centred in its height",
       LayoutKind::Row,
       TextAnchor::MiddleCenter,
       0,
       {445, 385},
       {555, 375},
       {735, 385}},
      {"column to the right, each child flush right",
       LayoutKind::Column,
       TextAnchor::UpperRight,
       0,
       {735, 455},
       {775, 395},
       {735, 295}},
      {"grid, as many a row as fit",
       LayoutKind::Grid,
       TextAnchor::UpperLeft,
       0,
       {445, 455},
       {555, 455},
       {445, 395}},
      {"grid of two columns at the bottom",
       LayoutKind::Grid,
       TextAnchor::LowerLeft,
       2,
       {445, 375},
       {555, 375},
       {555, 315}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes through a copy of the list, because removing children changes the original.
    for (SceneObject* o : std::vector(group_object.children())) e.scene().remove(*o);
    e.step(kFrame);
    group->layout = c.kind;
    group->childAlignment = c.align;
    group->columns = c.columns;
    group->spacing = {10, 10};
    group->cellSize = {100, 50};
    // The second and third children have their pivots in opposite corners, since a place must not
    // depend on the pivot. The third is checked through the fourth, which comes after it.
    SceneObject* kids[] = {&child({100, 50}), &child({60, 30}, {0, 0}), &child({100, 50}, {1, 1}),
                           &child({100, 50})};
    group->arrange();
    auto top_left = [](const SceneObject& o) { return Vec2(rect(o).min.x, rect(o).max.y); };
    EXPECT_EQ(top_left(*kids[0]), c.first);
    EXPECT_EQ(top_left(*kids[1]), c.second);
    EXPECT_EQ(top_left(*kids[3]), c.fourth);
    // A grid stretches the 60 x 30 child to the cell, while a row or column keeps the child's own
    // size.
    const Vec2 second_size = c.kind == LayoutKind::Grid ? Vec2(100, 50) : Vec2(60, 30);  // a cell
    EXPECT_EQ(rect(*kids[1]).size(), second_size);
  }
}

TEST_F(Layout, SwitchedOffChildrenLeaveNoGapAndTheCanvasScaleApplies) {
  group->spacing = {10, 0};
  auto& a = child({100, 50});
  auto& b = child({100, 50});
  auto& c = child({100, 50});
  b.set_active(false);
  e.step(kFrame);
  EXPECT_EQ(rect(a).min.x, 445);
  // The third child takes the hidden one's place: 445 + 100 + 10 = 555, where a gap would put it
  // at 665.
  EXPECT_EQ(rect(c).min.x, 555);
  // On a screen 720 high this gives a scale of 2. The canvas is then 640 units wide, the group
  // starts at 320 - 200 = 120 units or 240 pixels, and the third child lies 5 + 100 + 10 = 115
  // units further in.
  canvas.get_component<Canvas>()->referenceHeight = 360;  // everything twice as big
  e.step(kFrame);
  EXPECT_EQ(rect(c).min.x, 240 + 2 * 115);
  EXPECT_EQ(rect(c).width(), 200);
}

TEST_F(Layout, AButtonMadeIntoTheGroupIsPressedWhereItIsDrawn) {
  int pressed = -1;
  for (int i = 0; i < 3; ++i) {
    auto& o = child({100, 50});
    o.add_component<Image>();
    // Each listener holds its own copy of i, so the value says which button was pressed.
    o.add_component<Button>().onClick.add_listener(
        std::function<void()>([&pressed, i] { pressed = i; }));
  }
  // Lays the children out before the click; until then they sit at the position child() gave them.
  e.step(kFrame);
  input().script().click({695, 430});  // the third, 100 wide from 645
  e.step(kFrame);
  e.step(kFrame);
  EXPECT_EQ(pressed, 2);
}

// An unchanged frame leaves the children alone; anything the layout reads (or
// a child moved by hand) lays them out again at once, as a layout from scratch would.
TEST_F(Layout, LaysOutAgainOnlyWhenSomethingItReadsChanged) {
  group->spacing = {10, 0};
  auto& a = child({100, 50});
  auto& b = child({100, 50});
  b.set_active(false);
  e.step(kFrame);
  // The step has already laid the group out, so there is nothing left to do.
  EXPECT_FALSE(group->arrange());
  // A rectangle written with what it holds (a bar set each frame) is no change.
  auto& rect = *a.get_component<UiRect>();
  const auto at = a.restructured_at();
  rect.set_size_delta(rect.size_delta());
  rect.set_anchored_position(rect.anchored_position());
  EXPECT_EQ(a.restructured_at(), at);
  EXPECT_FALSE(group->arrange());
  auto fields = [&] {
    std::vector<Vec2> v;
    for (const SceneObject* o : group_object.children()) {
      const auto* r = o->get_component<UiRect>();
      // One of the cases below takes a child's rectangle off, and that child is passed over.
      if (!r) continue;
      v.insert(v.end(),
               {r->anchor_min(), r->anchor_max(), r->anchored_position(), r->size_delta()});
    }
    return v;
  };
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases run in order on one scene and build on each other. A change to b must come before b
  // is removed, and one to a's rectangle before that is taken off. From there on, the added 30 x
  // 30 child is the one left to lay out.
  const Case cases[] = {
      {"a hidden child shown", [&] { b.set_active(true); }},
      {"a child resized",
       [&] {
         a.get_component<UiRect>()->set_size_delta({80, 40});
       }},
      {"a child scaled",
       [&] {
         a.transform().set_local_scale({2, 1, 1});
       }},
      {"a child resized by name",
       [&] {
         // Written through the field's name and not the setter; the group has to notice this way
         // as well.
         set_field(*a.get_component<UiRect>(), "sizeDelta", Json::array({90, 45}));
       }},
      {"a child moved by hand",
       [&] {
         a.get_component<UiRect>()->set_anchored_position({7, 7});
       }},
      {"a child added",
       [&] {
         child({30, 30});
       }},
      {"a child moved to the end",
       [&] {
         a.set_parent(nullptr);
         a.set_parent(&group_object);
       }},
      {"a child removed", [&] { e.scene().remove(b); }},
      {"a child's rectangle taken off", [&] { e.scene().remove(*a.get_component<UiRect>()); }},
      {"the group resized",
       [&] {
         group_object.get_component<UiRect>()->set_size_delta({300, 90});
       }},
      {"the spacing",
       [&] {
         group->spacing = {20, 0};
       }},
      {"the alignment", [&] { group->childAlignment = TextAnchor::MiddleRight; }},
      {"the canvas scale", [&] { canvas.get_component<Canvas>()->referenceHeight = 360; }},
      {"the screen size", [&] { screen().set_resolution(800, 600, false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // True once for the change, then false, so one pass settles it. The rectangles it leaves must
    // equal those after the group has been switched off and on again, which shows that the new
    // layout kept nothing stale.
    EXPECT_TRUE(group->arrange());
    EXPECT_FALSE(group->arrange());
    const auto laid_out = fields();
    group->set_enabled(false);
    group->set_enabled(true);  // from scratch
    EXPECT_EQ(fields(), laid_out);
  }
}

TEST(LayoutFile, GroupsAreWrittenByNameAndABadKindNamesItsField) {
  Engine e;
  Log::instance().set_echo(false);
  const char* kMarkers = R"({"objects": [{"name": "Markers", "components": [
    {"type": "UiRect"},
    {"type": "LayoutGroup", "layout": "Grid", "spacing": [4, 6], "cellSize": [30, 30],
     "columns": 8, "childAlignment": "MiddleCenter", "padding": {"left": 2, "top": 3}}]}]})";
  load_scene_json(e.scene(), Json::parse(kMarkers), "markers.json");
  const auto* g = e.scene().find("Markers")->get_component<LayoutGroup>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->layout, LayoutKind::Grid);
  EXPECT_EQ(g->spacing, Vec2(4, 6));
  EXPECT_EQ(g->columns, 8);
  EXPECT_EQ(g->childAlignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(g->padding.top, 3);
  std::string bad = kMarkers;
  // The first "Grid" in the text is the value of "layout", so the kind becomes an unknown one and
  // the rest stays valid.
  bad.replace(bad.find("Grid"), 4, "Stack");
  try {
    e.reset_scene();
    load_scene_json(e.scene(), Json::parse(bad), "markers.json");
    // Reached only if the bad kind was accepted without an exception.
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& err) {
    // The search minds capitals, so the type name LayoutGroup alone does not satisfy it; the
    // message has to name the field.
    EXPECT_NE(std::string(err.what()).find("layout"), std::string::npos) << err.what();
  }
}

}  // namespace
