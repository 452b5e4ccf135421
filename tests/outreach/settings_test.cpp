// The settings panel: the resolution list, the three choices, the folding list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "outreach/dropdown_tessik.hpp"
#include "outreach/setting_menu.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"

namespace game {
namespace {

using engine::Resolution;
constexpr double kFrame = 1.0 / 60;

struct Settings : ::testing::Test {
  engine::Engine e;
  engine::Screen& screen = engine::input().screen();
  engine::SceneObject& panel = e.scene().create_object("SettingMenu");
  // The initialiser calls widget(), which uses the engine and the panel, so both must be declared
  // above this member.
  engine::Dropdown& list = widget("Resolution").add_component<engine::Dropdown>();
  int notified = 0;  // what the list sent on its own, not through the menu's calls

  void SetUp() override {
    engine::Log::instance().set_echo(false);
    list.onValueChanged.add_listener([this] { ++notified; });
  }
  engine::SceneObject& widget(const char* name) {
    auto& o = e.scene().create_object(name, &panel);
    o.add_component<engine::UiRect>();
    return o;
  }
  // The list is assigned before the first step, because the menu fills it when it starts. Each
  // call adds another menu to the same panel, so a test that needs several removes the old one
  // first.
  SettingMenu& menu() {
    auto& m = panel.add_component<SettingMenu>();
    m.resolitionDropDown = &list;
    e.step(kFrame);
    return m;
  }
};

TEST_F(Settings, TheListNamesEveryModeAndSelectsTheLastOneOfTheCurrentSize) {
  const std::vector<Resolution> modes{
      {1920, 1080, 60}, {800, 600, 60}, {800, 600, 75}, {1280, 720, 60}};
  const struct {
    const char* what;
    std::vector<Resolution> modes;
    int width, height, before, selected;
  } cases[] = {
      {"listed twice", modes, 800, 600, 0, 2},
      {"listed once", modes, 1280, 720, 0, 3},
      {"not listed: the selection stays", modes, 1000, 700, 1, 1},
      {"no modes at all", {}, 1280, 720, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen.resolutions = c.modes;
    screen.width = c.width;
    screen.height = c.height;
    list.clear_options();
    // Stale entries show that the menu replaces the options instead of adding to them, and the
    // earlier selection shows what happens when no mode fits.
    list.add_options({"a", "b", "c"});
    list.set_value_without_notify(c.before);
    notified = 0;
    SettingMenu& m = menu();
    std::vector<std::string> texts;
    for (const auto& r : c.modes) texts.push_back(resolution_text(r));
    EXPECT_EQ(list.options(), texts);
    EXPECT_EQ(list.value(), c.selected);
    // The list may be moved to the current size, but without telling its listeners, or opening the
    // panel would count as a choice.
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(screen.width, c.width);  // showing the size switched nothing
    // Takes this case's menu off the panel, with a step to let the removal finish, so the next
    // case starts a new one.
    e.scene().remove(m);
    e.step(kFrame);
  }
  // The refresh rate is not part of the text, so two modes of one size read the same in the list.
  EXPECT_EQ(resolution_text({800, 600, 75}), "800 x 600");
}

TEST_F(Settings, AChosenSizeKeepsFullScreenAsItWasAndIndexesOutsideTheListAreIgnored) {
  screen.resolutions = {{800, 600, 60}, {800, 600, 75}, {1600, 900, 60}};
  SettingMenu& m = menu();
  struct Asked {
    int w, h;
    bool full;
  };
  std::vector<Asked> asked;
  // With a handler set, requests are collected here instead of changing the screen.
  screen.on_resize_request = [&](int w, int h, bool full) { asked.push_back({w, h, full}); };
  for (bool full : {true, false}) {
    screen.full_screen = full;
    asked.clear();
    // Indexes 0 to 2 are in the list; -1, 3 and 1000 are not and must send no request, hence three
    // entries.
    for (int i : {0, 1, 2, -1, 3, 1000}) m.SetResolution(i);
    ASSERT_EQ(asked.size(), 3u) << full;
    EXPECT_EQ(asked[0].w, 800);
    EXPECT_EQ(asked[1].h, 600);  // either rate of 800 x 600 gives the same size
    EXPECT_EQ(asked[2].w, 1600);
    for (const Asked& a : asked) EXPECT_EQ(a.full, full);
  }
  screen.on_resize_request = {};
  m.SetResolution(2);  // headless, the screen takes the size at once
  EXPECT_EQ(screen.width, 1600);
  EXPECT_EQ(screen.height, 900);
}

TEST_F(Settings, AnEmptyModeListTakesNoChoice) {
  screen.resolutions.clear();
  SettingMenu& m = menu();
  m.SetResolution(0);
  // This test sets no size, so 1280 is the width the screen starts with.
  EXPECT_EQ(screen.width, 1280);
  EXPECT_TRUE(list.options().empty());
}

TEST_F(Settings, QualityAndVolumeReachThePlatformAsChosen) {
  SettingMenu& m = menu();
  for (int level : {0, 3, 1}) {
    m.SetQuality(level);
    EXPECT_EQ(engine::quality().level(), level);
  }
  // The highest level is 3, so 4 and -1 fall just outside on either side.
  m.SetQuality(4);  // not a level: the one in force stays
  m.SetQuality(-1);
  EXPECT_EQ(engine::quality().level(), 1);

  // The slider's value reaches the mixer unchanged on every change; the mixer clamps.
  auto& slider = widget("Volume").add_component<engine::Slider>();
  // The slider's range reaches below the mixer's floor, so in the last case -95 arrives unaltered
  // and it is the mixer that holds it at -80.
  slider.set_min_value(-100);
  slider.set_max_value(10);
  slider.onValueChanged.actions.push_back({panel, "SettingMenu", "SetVolume", ""});
  const struct {
    float slider, mixer;
  } cases[] = {{-0.3f, -0.3f}, {-20, -20}, {0, 0}, {5, 0}, {-95, -80}};
  for (auto [value, expect] : cases) {
    slider.set_value(value);
    // Starts at a value none of the cases expects, so a read that wrote nothing would be noticed.
    float db = 1;
    ASSERT_TRUE(engine::audio().mixer().get_float("volume", db));
    EXPECT_EQ(db, expect) << value;
  }
  m.audioMixer.name = "Music";  // no such mixer: nothing happens
  m.SetVolume(-10);
  float db = 1;
  engine::audio().mixer().get_float("volume", db);
  // Still the -80 left by the last case, not the -10 just asked for.
  EXPECT_EQ(db, -80);
}

TEST_F(Settings, ThePanelShowsTheLevelAndVolumeInForceWithoutChoosingThem) {
  engine::quality().set_level(0);
  engine::audio().mixer().set_float("volume", -20);
  auto& q = widget("Quality").add_component<engine::Dropdown>();
  q.add_options(engine::QualitySettings::names());
  // Deliberately different from the level in force, so the 0 expected below can only come from the
  // menu setting the list.
  q.set_value_without_notify(2);
  auto& v = widget("Volume").add_component<engine::Slider>();
  v.set_min_value(-80);
  v.set_max_value(0);
  int sent = 0;
  q.onValueChanged.add_listener([&] { ++sent; });
  v.onValueChanged.add_listener([&] { ++sent; });
  // Does not use menu(), because both widgets have to be assigned before the step that starts the
  // component.
  auto& m = panel.add_component<SettingMenu>();
  m.qualityDropDown = &q;
  m.volumeSlider = &v;
  e.step(kFrame);
  EXPECT_EQ(q.value(), 0);
  EXPECT_EQ(v.value(), -20);
  EXPECT_EQ(sent, 0);
}

struct Folding : ::testing::Test {
  engine::Engine e;
  engine::SceneObject& root = e.scene().create_object("Quality");
  engine::Button& button = root.add_component<engine::Button>();
  engine::UiRect& container = container_of(root);

  void SetUp() override { engine::Log::instance().set_echo(false); }
  engine::UiRect& container_of(engine::SceneObject& parent) {
    auto& c = e.scene().create_object("Container", &parent).add_component<engine::UiRect>();
    // Closed means a height scale of 0. The unusual x and z values let a test see that folding
    // leaves them alone.
    c.transform().set_local_scale({0.5f, 0, 2});
    return c;
  }
  // Assigns the button but not the container: the component has to find that by itself among the
  // children of its object.
  DropdownTessik& folding() {
    auto& t = root.add_component<DropdownTessik>();
    t.button = &button;
    e.step(kFrame);
    return t;
  }
  // Reads the fixture's own reference, so it must not be used once a test has removed the
  // container.
  float height() const { return container.transform().local_scale().y; }
};

TEST_F(Folding, OpensByItsButtonEasingTowardFullHeight) {
  DropdownTessik& t = folding();
  ASSERT_TRUE(button.press());
  EXPECT_TRUE(t.isOpen);
  // After ten frames a gap of 0.8 to the tenth, about 0.107, is left, so the height is near 0.893.
  for (int i = 0; i < 10; ++i) e.step(kFrame);
  // Each frame at 60 fps closes a fifth of the gap.
  EXPECT_NEAR(height(), 1 - std::pow(0.8f, 10), 1e-5);
  EXPECT_FLOAT_EQ(container.transform().local_scale().x, 0.5f);
  EXPECT_FLOAT_EQ(container.transform().local_scale().z, 2);
  // At a fifth per sixtieth of a second, a quarter of a second would cover three times the gap, so
  // the step has to be held to the whole of it.
  e.step(0.25);  // a long frame lands on the end, not past it
  EXPECT_FLOAT_EQ(height(), 1);
  button.press();
  e.step(0.25);
  EXPECT_FLOAT_EQ(height(), 0);
}

TEST_F(Folding, AButtonBoundInTheSceneTooTogglesOncePerClick) {
  // The component also hooks the button when it starts. If both routes took effect, one click
  // would toggle twice and leave the list closed.
  button.onClick.actions.push_back({root, "DropdownTessik", "MakeOpen", ""});
  DropdownTessik& t = folding();
  button.press();
  EXPECT_TRUE(t.isOpen);
  button.press();
  EXPECT_FALSE(t.isOpen);
}

TEST_F(Folding, WithoutContainerOrButtonNothingFoldsAndNothingBreaks) {
  auto& bare = e.scene().create_object("Bare").add_component<DropdownTessik>();
  e.step(kFrame);
  bare.MakeOpen();
  for (int i = 0; i < 3; ++i) e.step(kFrame);
  // The open flag still flips, though there is nothing to fold.
  EXPECT_TRUE(bare.isOpen);
  EXPECT_FALSE(bare.container);
  e.scene().remove(container.object());  // gone after the start: skipped as well
  // This one does have a button, so the container is all it lacks.
  DropdownTessik& t = folding();
  e.step(kFrame);
  t.MakeOpen();
  e.step(kFrame);
  EXPECT_FALSE(t.container);
}

}  // namespace
}  // namespace game
