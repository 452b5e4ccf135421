// Menu flows on the small hunting scene: timed panel changes, pause and
// resume, the score pop-up and the exit question.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"
#include "support/hunt_fixture.hpp"

namespace game::testing {
namespace {

struct Menus : Hunt {
  engine::SceneObject* panel(int i) {
    return e.scene().find("GameController/Panel_" + std::to_string(i));
  }
  bool on(int i) { return panel(i)->active_self(); }
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (auto& p : e.service<engine::Audio>().recorder()->take_played()) out.push_back(p.clip);
    return out;
  }
  void SetUp() override {
    Hunt::SetUp();
    load(engine::Json::array());
  }
};

TEST_F(Menus, ShopShowsOneAndAHalfSecondsAfterThePressAndGoesOffOnePointFourAfterClosing) {
  run(1);  // the main menu is dispatched
  ASSERT_TRUE(on(0));
  manager->OpenShopPanel();
  run(1.45);
  EXPECT_FALSE(on(2));
  EXPECT_TRUE(on(0));
  run(0.1);
  EXPECT_TRUE(on(2));
  EXPECT_FALSE(on(0));

  manager->CloseShopPanel();
  run(0.65);
  EXPECT_FALSE(on(0));
  run(0.1);
  EXPECT_TRUE(on(0)) << "main menu back 0.7 s after closing";
  EXPECT_TRUE(on(2)) << "the main menu leaves the shop alone";
  run(0.7);
  EXPECT_FALSE(on(2));
}

// Every panel opens 1.5 s after its button (the main menu's closing takes 1 s,
// the dispatch 0.5 s); closing brings the main menu back after the panel's own
// delay plus the dispatch's half second.
TEST_F(Menus, EveryPanelOpensAndClosesOnItsOwnTimes) {
  struct Case {
    const char* name;
    int panel;
    const char* open;  // button actions, called by name as a button would
    const char* close;
    double main_back;  // seconds from the close press
  };
  const Case cases[] = {
      {"level", 7, "OpenLevelPanel", "BackFromLevelPanel", 0.7},
      {"help", 3, "OpenHelpPanel", "CloseHelpPanel", 1.5},
      {"settings", 4, "OpenSettingPanel", "CloseSettingPanel", 1.0},
      {"creator", 10, "OpenAnimalCreatorPanel", "BackFromAnimalCreatorPanel", 0.7},
  };
  run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(manager->call(c.open));
    run(1.45);
    EXPECT_FALSE(on(c.panel));
    EXPECT_TRUE(on(0));
    run(0.1);
    EXPECT_TRUE(on(c.panel));
    EXPECT_FALSE(on(0));
    ASSERT_TRUE(manager->call(c.close));
    run(c.main_back - 0.05);
    EXPECT_FALSE(on(0));
    run(0.1);
    EXPECT_TRUE(on(0));
    run(1);
  }
  EXPECT_TRUE(manager->selfCreateAnimal) << "leaving the creator keeps the own hunt";
  EXPECT_TRUE(on(10)) << "the main menu leaves the creator as its closing left it";
}

// The dispatch's timing frame by frame: a panel follows its flag 0.5 s later
// and is put back every frame while any request of the last half second is
// still due, so something else switching it meanwhile does not last.
TEST_F(Menus, PanelsFollowTheirFlagsHalfASecondLaterFrameByFrame) {
  run(1);
  Menu& m = manager->menu;
  std::string help, main, shop, setting;
  auto step = [&](double dt = kFrame) {
    e.step(dt);
    help += on(3) ? '1' : '0';
    main += on(0) ? '1' : '0';
    shop += on(2) ? '1' : '0';
    setting += on(4) ? '1' : '0';
  };
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) step();
  };
  const std::string ones(30, '1'), zeros(30, '0');

  m.inMenu = false;
  m.inHelp = true;  // seen by frames 1 to 40
  steps(40);
  EXPECT_EQ(help, zeros + std::string(10, '1'));
  EXPECT_EQ(main, ones + std::string(10, '0'));

  help = main = "";
  m.inHelp = false;
  m.inMenu = true;  // the help requests of frames 31 to 40 are still due
  steps(10);
  panel(3)->set_active(false);  // switched off by something else
  steps(30);
  EXPECT_EQ(help, ones + std::string(10, '0')) << "put back the frame after it was switched";
  EXPECT_EQ(main, zeros + std::string(10, '1'));

  // Two flags in quick succession: three frames of the shop, then the settings.
  help = main = shop = setting = "";
  m.inMenu = false;
  m.inShope = true;
  steps(3);
  m.inShope = false;
  m.inSetting = true;
  steps(35);
  EXPECT_EQ(shop, zeros + "111" + std::string(5, '0'));
  EXPECT_EQ(setting, std::string(33, '0') + std::string(5, '1'));
  EXPECT_EQ(main, ones + std::string(8, '0'));

  // Uneven frames: a request is applied on the first frame at least 0.5 s
  // after it, several at once after a long frame, none in a frame with none due.
  m.inSetting = false;
  steps(31);
  setting = help = main = "";
  m.inHelp = true;
  step(0.2);  // requests help
  m.inHelp = false;
  m.inMenu = true;
  for (double dt : {0.2, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}) step(dt);
  //                 0.4  0.45  0.5  0.55  0.6  0.65  0.7  0.75  0.8  0.85  0.9
  EXPECT_EQ(help, "000000011110");
  EXPECT_EQ(main, "000000000001");
  step(0.6);  // every main request up to 0.9 is due at once
  panel(0)->set_active(false);
  step(0.01);  // nothing requested since 0.9 + 0.6 - 0.5 is due yet
  EXPECT_FALSE(on(0));
}

TEST_F(Menus, PauseHidesTheWorldAtOnceAndShowsThePausePanelASecondLaterThenResumeBringsItBack) {
  // The manager refreshes the pause list from the tag in every Playing frame.
  auto& animal = e.scene().create_object("Animal");
  animal.set_tag("Enemy");
  manager->pauseManager.player = e.scene().find("Player");
  manager->pauseManager.menuCamera = e.scene().find("MenuCamera");
  manager->gameMode = GameMode::Playing;
  manager->menu.inMenu = false;
  manager->menu.inHome = true;
  e.scene().find("MenuCamera")->set_active(false);
  e.scene().find("Player")->set_active(true);
  run(1);
  ASSERT_TRUE(on(1));

  manager->OnPauseButtonClick();
  EXPECT_FALSE(animal.active_self());
  EXPECT_FALSE(e.scene().find("Player")->active_self());
  EXPECT_TRUE(e.scene().find("MenuCamera")->active_self());
  EXPECT_EQ(manager->gameMode, GameMode::Paused);
  run(0.95);
  EXPECT_FALSE(on(5));
  run(0.1);
  EXPECT_TRUE(on(5));
  EXPECT_FALSE(on(1));

  manager->OnResumeButtonClick();
  EXPECT_TRUE(animal.active_self());
  EXPECT_TRUE(e.scene().find("Player")->active_self());
  EXPECT_TRUE(panel(9)->active_self()) << "the transition image covers the return";
  run(kFrame);
  EXPECT_FALSE(on(5));
  run(1.55);
  EXPECT_TRUE(on(1));
  EXPECT_FALSE(panel(9)->active_self());
  EXPECT_EQ(manager->gameMode, GameMode::Playing);
}

TEST_F(Menus, ScorePopUpShowsTheScorePlaysTheSoundHalfWayAndHidesAfterOneSecond) {
  auto& score = e.scene().create_object("Score");
  auto& label = e.scene().create_object("Label", &score);
  label.add_component<engine::Text>();
  manager->scoreText = &score;
  sounds();
  SniperManager::OnShowScore(10);
  EXPECT_TRUE(score.active_self());
  EXPECT_EQ(label.get_component<engine::Text>()->text, "10");
  run(0.45);
  EXPECT_TRUE(sounds().empty());
  run(0.1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Powerup1"});
  run(0.4);
  EXPECT_TRUE(score.active_self());
  run(0.1);
  EXPECT_FALSE(score.active_self());

  SniperManager::OnHeadShot(25);  // the same label, silent, one second
  EXPECT_EQ(label.get_component<engine::Text>()->text, "25");
  run(0.95);
  EXPECT_TRUE(score.active_self());
  run(0.1);
  EXPECT_FALSE(score.active_self());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Menus, AMessageShowsForOneAndAHalfSecondsAndAnEarlierOneCutsTheNextShort) {
  auto& popup = e.scene().create_object("Popup");
  auto& text = popup.add_component<engine::Text>();
  manager->popup = &popup;
  SniperManager::OnShowMessage("Climb the ladder");
  EXPECT_EQ(text.text, "Climb the ladder");
  run(1.0);
  SniperManager::OnShowMessage("Mind the edge");
  EXPECT_EQ(text.text, "Mind the edge");
  run(0.45);
  EXPECT_TRUE(popup.active_self());
  run(0.1);
  EXPECT_FALSE(popup.active_self()) << "the first message's routine hides the second";

  manager->popup = nullptr;
  SniperManager::OnShowMessage("nowhere to show it");  // skipped without a pop-up
}

TEST_F(Menus, YesQuitsTheGameAndNoOnlyHidesTheQuestion) {
  manager->Exit();
  EXPECT_TRUE(on(8));
  manager->No();
  EXPECT_FALSE(on(8));
  EXPECT_FALSE(e.quit_requested());
  manager->Yes();
  EXPECT_TRUE(e.quit_requested());
}

TEST_F(Menus, RewardAddsFiveHundredAndClosesThePanel) {
  engine::install_settings(std::make_unique<engine::MemoryStore>());
  auto& reward = e.scene().create_object("RewardPanel");
  manager->RewardPanel = &reward;
  SniperManager::TotalCredits = 40;
  manager->Reward();
  EXPECT_EQ(SniperManager::TotalCredits.get(), 540);
  EXPECT_FALSE(reward.active_self());
}

}  // namespace
}  // namespace game::testing
