// The small menu components as a scene file sets them up: the credits label,
// the animators' closing calls, the fading screen and the instruction overlay.
#include <gtest/gtest.h>

#include <memory>

#include "game/instruction.hpp"
#include "game/menu_animators_controller.hpp"
#include "game/menu_screen.hpp"
#include "game/panel_fade.hpp"
#include "game/show_credits.hpp"
#include "game/sniper_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// The engine is a member, so each test builds its scene in an engine of its own, with an empty
// store under the credits.
struct MenuParts : ::testing::Test {
  engine::Engine e;
  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::install_settings(std::make_unique<engine::MemoryStore>());
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }
  // Wraps the list as a scene and runs one frame, so the components have started when this
  // returns. Timings in the tests therefore begin one frame in.
  void load(engine::Json objects) {
    engine::load_scene_json(e.scene(), {{"objects", std::move(objects)}}, "menu parts");
    e.step(kFrame);
  }
  template <class T>
  T& component(const std::string& path) {
    // Neither the lookup nor the component is checked for null: the path must name an object in
    // the loaded scene that carries a T.
    return *e.scene().find(path)->get_component<T>();
  }
};

TEST_F(MenuParts, ShowCreditsWritesTheBalanceOnStartAndFollowsItEveryFrame) {
  // Set before the load, so the label's first text comes from the start of the component and not
  // from a later change.
  SniperManager::TotalCredits = 1250;
  load({{{"name", "Credits"}, {"components", {{{"type", "Text"}}, {{"type", "ShowCredits"}}}}},
        {{"name", "NoLabel"}, {"components", {{{"type", "ShowCredits"}}}}}});
  auto& label = component<engine::Text>("Credits");
  EXPECT_EQ(label.text, "1250");
  SniperManager::TotalCredits = 1750;
  e.step(kFrame);
  EXPECT_EQ(label.text, "1750");
  label.text = "scribbled";  // the label is put right even with the store unchanged
  e.step(kFrame);
  EXPECT_EQ(label.text, "1750");
}

TEST_F(MenuParts, TheAnimatorsControllerClosesOnlyTheMainOrTheLevelMenu) {
  engine::Json panel = {{"type", "Animator"}};
  load({{{"name", "Main"}, {"components", {panel}}},
        {{"name", "Level"}, {"components", {panel}}},
        {{"name", "Shop"}, {"components", {panel}}},
        {{"name", "Menus"},
         {"components",
          {{{"type", "MenuAnimatorsController"},
            {"mainMenuAnimator", "/Main"},
            {"levelMenuAnimator", "/Level"},
            {"shopMenuAnimator", "/Shop"}}}}}});
  auto& menus = component<MenuAnimatorsController>("Menus");
  // Reading the log also empties it, so a call reports only the triggers set since the last look
  // at that animator. That is why Main, closed first, reads false after the level menu closes.
  auto closes = [&](const char* path) {
    return !component<engine::Animator>(path).take_trigger_log().empty();
  };
  ASSERT_TRUE(menus.call("CloseMainMenu"));
  EXPECT_TRUE(closes("Main"));
  EXPECT_FALSE(closes("Level"));
  menus.CloseLevelMenu();
  EXPECT_TRUE(closes("Level"));
  EXPECT_FALSE(closes("Main"));
  // Shop's log is read for the first time here, so this covers both closing calls.
  EXPECT_FALSE(closes("Shop"));

  menus.mainMenuAnimator = nullptr;
  menus.CloseMainMenu();  // an animator left unset is skipped
}

TEST_F(MenuParts, AMenuScreenStartsFullyTransparentThroughItsCanvasGroup) {
  load({{{"name", "Screen"},
         {"components", {{{"type", "CanvasGroup"}}, {{"type", "MenuScreen"}}}},
         {"children", {{{"name", "First"}}}}},
        {{"name", "Bare"}, {"components", {{{"type", "MenuScreen"}}}}}});
  auto& screen = component<MenuScreen>("Screen");
  ASSERT_EQ(screen.CanvasGroup(), &component<engine::CanvasGroup>("Screen"));
  EXPECT_EQ(screen.CanvasGroup()->alpha, 0);
  EXPECT_EQ(component<MenuScreen>("Bare").CanvasGroup(), nullptr);
}

TEST_F(MenuParts, APanelFadesInWhenShownAndOutOnCloseThenLetsPressesThrough) {
  // Open plays its 0.3 s to the end and passes to the looping Shown. The Close trigger leads to
  // Closing from whichever state is current, and that state lasts 0.5 s.
  const engine::Json graph = {
      {"parameters", {{{"name", "Close"}, {"type", "trigger"}}}},
      {"states",
       {{{"name", "Open"}, {"length", 0.3}},
        {{"name", "Shown"}, {"length", 1}, {"loop", true}},
        {{"name", "Closing"}, {"length", 0.5}}}},
      {"transitions",
       {{{"from", "Open"}, {"to", "Shown"}, {"hasExitTime", true}, {"exitTime", 1}},
        {{"from", "Any"},
         {"to", "Closing"},
         {"conditions", {{{"parameter", "Close"}, {"mode", "if"}}}}}}}};
  load({{{"name", "Panel"},
         {"components",
          {{{"type", "CanvasGroup"}},
           {{"type", "Animator"}, {"graph", graph}},
           {{"type", "PanelFade"}}}}}});
  auto& group = component<engine::CanvasGroup>("Panel");
  auto& animator = component<engine::Animator>("Panel");
  auto run = [&](double s) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 9 for 0.15 s still
    // gives 9 frames instead of 8.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) e.step(kFrame);
  };
  EXPECT_LT(group.alpha, 0.2f);
  // With the frame from load this makes 10 frames, about 0.17 s of the 0.3 s opening, so the alpha
  // must be near the middle. The next 12 frames pass its end.
  run(0.15);
  EXPECT_GT(group.alpha, 0.3f);
  EXPECT_LT(group.alpha, 0.7f);
  run(0.2);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_TRUE(group.blocksRaycasts);

  animator.set_trigger("Close");
  e.step(kFrame);
  EXPECT_FALSE(group.interactable) << "no second press while it closes";
  // 36 more frames outlast the 0.5 s of Closing. Only then must the panel stop blocking; its
  // interactable flag went off on the first closing frame.
  run(0.6);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.blocksRaycasts);

  // Switching the object off and on must start the graph again at Open; left in Closing, the panel
  // would stay invisible.
  e.scene().find("Panel")->set_active(false);
  e.scene().find("Panel")->set_active(true);
  e.step(kFrame);
  EXPECT_LT(group.alpha, 0.2f) << "shown again, it opens again";
  EXPECT_TRUE(group.blocksRaycasts);

  component<PanelFade>("Panel").switchOffWhenClosed = true;
  // The trigger comes one frame into Open, and the transition from Any takes it there too. 27
  // frames, 0.45 s, are still within Closing; 6 more pass its 0.5 s, and the object goes off.
  animator.set_trigger("Close");
  run(0.45);
  EXPECT_TRUE(e.scene().find("Panel")->active_self());
  run(0.1);
  EXPECT_FALSE(e.scene().find("Panel")->active_self());
}

TEST_F(MenuParts, TheInstructionButtonRemovesItsOverlayAtTheEndOfTheFrame) {
  load({{{"name", "Hud"},
         {"children",
          {{{"name", "Instruction"},
            {"components", {{{"type", "Instruction"}}}},
            {"children",
             {{{"name", "Ok"},
               {"components",
                {{{"type", "Button"},
                  {"onClick",
                   {{{"target", "/Hud/Instruction"},
                     {"component", "Instruction"},
                     {"action", "DestroySelf"}}}}}}}}}}}}}}});
  // The press finds the overlay by path, then the component and its action by name. The removal
  // waits for the end of the frame, so a step is needed before the lookup gives null.
  ASSERT_TRUE(component<engine::Button>("Hud/Instruction/Ok").press());
  e.step(kFrame);
  EXPECT_EQ(e.scene().find("Hud/Instruction"), nullptr);
  EXPECT_NE(e.scene().find("Hud"), nullptr);
}

}  // namespace
}  // namespace game
