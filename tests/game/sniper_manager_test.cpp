/*
 * Drives the hunt manager through whole hunts, frame by frame, on the scene that the Hunt fixture
 * loads. A test registers animal templates, loads pools made from them, adjusts the manager's
 * public fields and presses Playe; about 2.8 seconds later the view moves from the menus to the
 * player rig. The checks then compare three measures: the names spawned so far, the animals still
 * tagged Enemy, and the budget left to spend. Several tests depend on exact waits around that view
 * change and around the pause of just over three seconds between spawns.
 */
#include "game/sniper_manager.hpp"

#include <algorithm>
#include <map>

#include "platform/input/input.hpp"
#include "platform/kits/birds.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::GameMode;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;
using game::testing::pool;

namespace {

// The panels are bound by their position under GameController, so moving a child in the scene
// binds a different panel without any error. The ten names of level 8 cover nine kinds, since
// Hyena is listed twice.
TEST_F(Hunt, StartsInTheMenusWithLevelOneSelectedAndThePanelsFoundByIndex) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  EXPECT_EQ(manager->gameMode, GameMode::Paused);
  EXPECT_FALSE(SniperManager::GameEnd);
  EXPECT_TRUE(manager->menu.inMenu);
  EXPECT_TRUE(manager->levelManager.level_1);
  EXPECT_EQ(budget(), 15);
  EXPECT_EQ(manager->maximum_live(), 10);
  EXPECT_EQ(manager->levelManager.l8_Animals.size(), 10u);
  EXPECT_EQ(manager->shootTargetTagLayer.STLayer, 10u);
  EXPECT_FALSE(e.scene().find("Player")->active_self());
  EXPECT_TRUE(e.scene().find("MenuCamera")->active_self());
  EXPECT_FALSE(game::ObjectPooler::Instance->enabled());

  SceneObject* root = e.scene().find("GameController");
  EXPECT_EQ(manager->gameController.get(), root);
  EXPECT_EQ(manager->menu.mainMenu.get(), root->child(0));
  EXPECT_EQ(manager->menu.homeMenu.get(), root->child(1));
  EXPECT_EQ(manager->menu.areYoySurePanel.get(), root->child(8));
  EXPECT_EQ(manager->transitionImage.get(), root->child(9));
  EXPECT_EQ(manager->menu.animalCreaterPanel.get(), root->child(10));
  EXPECT_EQ(manager->menu.wonLevelPanel.get(), root->child(11));
  EXPECT_FALSE(root->child(9)->active_self());  // the transition image starts hidden
}

TEST_F(Hunt, PlayeWithoutAPlayerRigStartsNothing) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  manager->player = nullptr;
  manager->Playe();
  // Five seconds is longer than the transition, so a hunt that merely started late would also be
  // caught.
  run(5);
  EXPECT_FALSE(SniperManager::_GameStarted);
  EXPECT_EQ(manager->gameMode, GameMode::Paused);
  EXPECT_EQ(live(), 0u);
}

// The two waits bracket the change of view: at 2.7 seconds the rig and the pools are still off, at
// 2.9 both are on. The game mode and _GameStarted, by contrast, change at once with the press.
TEST_F(Hunt, PlayeSwitchesToThePlayerRigAndEnablesThePoolsAfterTheTransition) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  auto* pooler = game::ObjectPooler::Instance.get();
  // Remembers which copy stands first, so that a rebuild of the pool during the transition would
  // show as a different front object.
  ObjectRef first_copy = pooler->poolDictionary.at("Buffelo").front();
  int begun = 0;
  const auto id = SniperManager::HuntBegins.add([&] { ++begun; });
  manager->Playe();
  EXPECT_TRUE(SniperManager::_GameStarted);
  EXPECT_EQ(manager->gameMode, GameMode::Playing);

  run(2.7);
  EXPECT_FALSE(e.scene().find("Player")->active_self());
  EXPECT_FALSE(pooler->enabled());
  EXPECT_EQ(begun, 0);
  run(0.2);  // 2.8 s after the press
  EXPECT_EQ(begun, 1) << "the level progress display prepares itself now";
  // The handler holds a reference to the local counter, so it must be gone before the test
  // returns.
  SniperManager::HuntBegins.remove(id);
  EXPECT_TRUE(e.scene().find("Player")->active_self());
  EXPECT_FALSE(e.scene().find("MenuCamera")->active_self());
  EXPECT_TRUE(manager->menu.inHome);
  EXPECT_FALSE(manager->menu.inMenu);
  EXPECT_TRUE(pooler->enabled());
  EXPECT_EQ(pooler->poolDictionary.at("Buffelo").front(), first_copy)
      << "nothing was handed out before, so the copies are kept";
}

// Being in Playing mode is not enough to capture the cursor: during the transition the mode is
// already Playing, yet the cursor must stay free until the rig is on screen.
TEST_F(Hunt, TheMouseIsCapturedOnlyWhileTheRigHunts) {
  load({});
  // A reference, not a copy, so each check below reads the state of that moment.
  bool& locked = engine::input().screen().cursor_locked;
  run(0.5);
  EXPECT_FALSE(locked) << "menus";
  manager->Playe();
  run(2.7);
  EXPECT_FALSE(locked) << "the transition";
  run(0.2);
  EXPECT_TRUE(locked) << "the hunt";
  manager->OnPauseButtonClick();
  run(kFrame);
  EXPECT_FALSE(locked) << "paused";
  manager->OnResumeButtonClick();
  run(2);
  EXPECT_TRUE(locked) << "resumed";
  SniperManager::GameEnd = true;
  run(kFrame);
  EXPECT_FALSE(locked) << "the hunt is over";
}

// The same two keys are tried in three states: in the menus and during the transition they must do
// nothing, and with the rig on screen each must pause.
TEST_F(Hunt, EscapeOrThePauseKeyPausesOnlyARunningHunt) {
  engine::input().load_map(SH_SOURCE_DIR "/assets/input.json");
  load({});
  for (KeyCode key : {KeyCode::Escape, KeyCode::Pause}) {
    SCOPED_TRACE(std::string(key_name(key)));
    engine::input().script().press_key(key);
    run(0.1);
    EXPECT_EQ(manager->gameMode, GameMode::Paused) << "menus: nothing to pause";
    EXPECT_FALSE(manager->menu.paused);
  }
  manager->Playe();
  run(1);
  engine::input().script().press_key(KeyCode::Escape);
  run(0.1);
  EXPECT_FALSE(manager->menu.paused) << "the hunt is not on screen yet";
  // Together with the 1.1 seconds already run this makes 3.1, safely past the change of view.
  run(2);
  for (KeyCode key : {KeyCode::Escape, KeyCode::Pause}) {
    SCOPED_TRACE(std::string(key_name(key)));
    engine::input().script().press_key(key);
    run(0.1);
    EXPECT_TRUE(manager->menu.paused);
    EXPECT_EQ(manager->gameMode, GameMode::Paused);
    EXPECT_FALSE(engine::input().screen().cursor_locked);
    manager->OnResumeButtonClick();
    // Resuming takes time as well; the hunt view must be back before the next key is tried, or
    // that press would be ignored.
    run(2.5);
    ASSERT_TRUE(manager->menu.inHome);
  }
}

TEST_F(Hunt, TheBirdsControllerIsFoundAtStartWhenTheSceneHasOne) {
  auto& flock = e.scene().create_object("Birds").add_component<BirdFlock>();
  load({});
  EXPECT_EQ(manager->bird_controller().get(), &flock);
}

TEST_F(Hunt, AHuntWithoutBirdsStartsWithoutTheirController) {
  load({});
  EXPECT_FALSE(manager->bird_controller());
}

// In 40 seconds a gap of little more than three seconds would allow about a dozen spawns, so
// stopping at four shows that the live limit holds and not the clock.
TEST_F(Hunt, AddsAtMostOneAnimalPerTimeSpawnAndNoneWhileTheLimitIsReached) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 20)});
  manager->levelManager.l1_Animals = {"Buffelo"};
  manager->set_maximum_live(4);
  manager->Playe();

  std::vector<double> spawn_times;
  std::size_t seen = 0;
  run(40, [&] {
    const std::size_t n = manager->spawned().size();
    // Both counts are unsigned, so a list that shrank would wrap to a huge difference and fail
    // here too.
    ASSERT_LE(n - seen, 1u);
    if (n > seen) spawn_times.push_back(engine::time().time);
    seen = n;
  });
  ASSERT_EQ(spawn_times.size(), 4u);  // held at the limit ever since
  for (std::size_t i = 1; i < spawn_times.size(); ++i)
    EXPECT_GT(spawn_times[i] - spawn_times[i - 1], 3.0);

  // A killed animal frees its place at once: the next frame fills it.
  e.scene().find_with_tag("Enemy")->set_tag("Untagged");
  // The last spawn is far more than three seconds back, so the wait has already run out and one
  // frame is enough once the tag no longer counts the animal as live.
  e.step(kFrame);
  EXPECT_EQ(live(), 4u);
  EXPECT_EQ(manager->spawned().size(), 5u);
}

// Level 8 draws evenly from ten entries. Of about 5000 draws each single name gets near 500 and
// Hyena, listed twice, near 1000, hence the expected ratio of 2 with some room for chance.
TEST_F(Hunt, LevelEightDrawsItsDoubledHyenaTwiceAsOften) {
  const std::vector<std::string> names = {"Wolf",  "Fox",   "Buffelo", "Lion",   "Tiger",
                                          "Rhino", "Hyena", "Bear",    "Gazelle"};
  std::vector<Json> pools;
  for (const std::string& n : names) {
    Templates::instance().add(n, {{"name", n}, {"tag", "Enemy"}});
    // Two copies of each kind serve thousands of spawns, so this relies on the pools handing out
    // copies that are still in use.
    pools.push_back(pool(n, 2));
  }
  load(pools);
  manager->levelManager.level_1 = false;
  manager->levelManager.level_8 = true;
  manager->TimeSpawn = 0;  // one spawn every frame
  // Far above the 18 copies that exist, so the live limit never holds a spawn back.
  manager->set_maximum_live(1000);
  manager->currentLevelEnemyDesired = 5000;
  manager->Playe();
  run(5000 * kFrame);

  std::map<std::string, int> count;
  for (const std::string& n : manager->spawned()) ++count[n];
  // Of the 5000 frames fewer than 100 may pass without a spawn. The transition alone lasts about
  // 168, so spawning has to begin before the view changes.
  ASSERT_GT(manager->spawned().size(), 4900u);
  double others = 0;
  for (const std::string& n : names)
    if (n != "Hyena") others += count[n];
  others /= static_cast<double>(names.size() - 1);
  EXPECT_NEAR(count["Hyena"] / others, 2.0, 0.25);
}

// The budget drops from 15 to 14 although nothing appears, so a hunt with a wrong animal name
// still runs out instead of waiting forever. The log text is compared letter by letter, its
// spelling included.
TEST_F(Hunt, AMissingPoolLogsItsNameAndStillSpendsTheBudget) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  manager->levelManager.l1_Animals = {"Zebra"};
  manager->Playe();
  ASSERT_TRUE(run_until([&] { return budget() < 15; }));
  EXPECT_EQ(budget(), 14);
  EXPECT_TRUE(manager->spawned().empty());
  EXPECT_EQ(live(), 0u);
  const auto& lines = engine::Log::instance().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
    return l.level == engine::LogLevel::Error && l.text == "Pool With Name Zebra Does'nt Exist";
  }));
}

// A copy that was deleted from the scene differs from a missing pool: the attempt that meets it
// costs no budget and adds no name, and the following attempt moves on to the surviving copy.
TEST_F(Hunt, ARemovedCopySpawnsNothingAndSpendsNothing) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  manager->levelManager.l1_Animals = {"Buffelo"};
  manager->Playe();
  run(2.9);  // the pools are rebuilt as the view changes; spawn from the new ones
  // With both copies of the pool handed out, the next one in turn is the first again, which is the
  // one removed below.
  ASSERT_TRUE(run_until([&] { return manager->spawned().size() == 2; }, 10));
  SceneObject* first = e.scene().find_all_with_tag("Enemy").front();
  first->set_tag("Untagged");
  e.scene().remove(*first);  // the dead body goes
  const int before = budget();

  const double attempt_after = engine::time().time + 3.1;
  // Just longer than one spawn interval, so a single attempt falls into this window.
  run(3.1);
  ASSERT_GT(engine::time().time, attempt_after - 0.05);
  EXPECT_EQ(budget(), before);
  EXPECT_EQ(manager->spawned().size(), 2u);

  // The next attempt takes the other copy again.
  ASSERT_TRUE(run_until([&] { return manager->spawned().size() == 3; }, 3.1));
  EXPECT_EQ(budget(), before - 1);
}

// The manager sets the objects from the zooming flag each frame instead of only when the flag
// changes, so another script cannot keep one visible while zooming.
TEST_F(Hunt, HideOnZoomFollowsZoomingEveryFrame) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 1)});
  SceneObject& tree = e.scene().create_object("Tree");
  manager->hideOnZoom = {ObjectRef(tree)};
  manager->zooming = true;
  e.step(kFrame);
  EXPECT_FALSE(tree.active_self());
  tree.set_active(true);  // someone else shows it again
  e.step(kFrame);
  EXPECT_FALSE(tree.active_self());
  manager->zooming = false;
  e.step(kFrame);
  EXPECT_TRUE(tree.active_self());
}

// A hunt opens with TPS alone active, and each switch swaps the pair on the next frame.
// currentPlayer has to follow the active one, so both are checked together.
TEST_F(Hunt, SwitchPlayerTakesEffectOnlyWhileAHuntRuns) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 1)});
  SceneObject* fps = e.scene().find("Player/FPS");
  SceneObject* tps = e.scene().find("Player/TPS");
  manager->SwitchPlayer();
  run(1);
  EXPECT_TRUE(fps->active_self());
  EXPECT_TRUE(tps->active_self());  // menus: as the scene left them

  manager->Playe();
  e.step(kFrame);
  EXPECT_FALSE(fps->active_self());
  EXPECT_TRUE(tps->active_self());
  EXPECT_EQ(manager->playerSniper.currentPlayer.get(), tps);
  manager->SwitchPlayer();
  e.step(kFrame);
  EXPECT_TRUE(fps->active_self());
  EXPECT_FALSE(tps->active_self());
  EXPECT_EQ(manager->playerSniper.currentPlayer.get(), fps);
}

}  // namespace

namespace {

// Levels are chosen by method name, the way a button's action calls them. The budget exceeds the
// kills needed to win: level 1 is won with 10 and may spend 15, level 16 with 100 and may spend
// 105.
TEST_F(Hunt, ChoosingALevelSetsItsLimitsAndSelectsItAlone) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  const struct {
    int level, mostLive, budget;
  } cases[] = {{1, 10, 15}, {5, 20, 35}, {11, 36, 75}, {16, 50, 105}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_TRUE(manager->call("ActivateLevel_" + std::to_string(c.level)));
    EXPECT_EQ(manager->maximum_live(), c.mostLive);
    EXPECT_EQ(budget(), c.budget);
    EXPECT_EQ(manager->levelManager.selected_level(), c.level);
  }
}

// Each level has its own flag, so choosing one must clear the one before; with level_2 left set,
// the hunt could draw the wrong animals.
TEST_F(Hunt, LevelTwoThenThreePlaysLevelThree) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  manager->ActivateLevel(2);
  manager->ActivateLevel(3);
  EXPECT_FALSE(manager->levelManager.level_2);
  manager->Playe();
  // The list to draw from is settled by the running hunt, not by the choice of level, so a few
  // frames must pass.
  run(0.1);
  EXPECT_EQ(manager->animals_drawn_from(), manager->levelManager.l3_Animals);
  EXPECT_EQ(manager->maximum_live(), 16);
  EXPECT_EQ(budget(), 25);
}

// The animals here carry no receiver of their own, so the list must hold the rock's and nothing
// else once the spawn step has run.
TEST_F(Hunt, TheSpawnStepKeepsTheScenesHitReceivers) {
  add_animal_templates({"Buffelo"});
  load({pool("Buffelo", 2)});
  e.scene().create_object("Rock").add_component<engine::BulletHitReceiver>();
  manager->Playe();
  run(0.1);
  ASSERT_EQ(manager->hit_receivers().size(), 1u);
  EXPECT_EQ(manager->hit_receivers()[0]->object().name(), "Rock");
}

}  // namespace
