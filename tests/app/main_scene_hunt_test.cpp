// The main scene played as a whole: the level-1 hunt and a restart. These
// load every library's components, so they live with the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "economy/stored_keys.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::GameMode;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;

namespace {

const std::vector<std::string> kLevel1 = {"Buffelo", "Cheetah", "Gazelle"};

struct MainSceneHunt : Hunt {};

TEST_F(MainSceneHunt, LevelOneByDefaultDrawsThreeKindsKeepsTenAliveAndSpawnsFifteen) {
  load_file(SH_SOURCE_DIR "/assets/scenes/main.json");
  manager->Playe();
  std::size_t most = 0;
  // Kill everything now and then so the whole budget can be spawned.
  long frame = 0;
  run(200, [&] {
    most = std::max(most, live());
    if (++frame % (60 * 40) == 0) kill_all();
  });
  EXPECT_EQ(manager->animals_drawn_from(), kLevel1);
  EXPECT_EQ(most, 10u);
  ASSERT_EQ(manager->spawned().size(), 15u);
  for (const std::string& name : manager->spawned())
    EXPECT_NE(std::find(kLevel1.begin(), kLevel1.end(), name), kLevel1.end()) << name;
  EXPECT_EQ(budget(), 0);

  kill_all();
  run(30);
  EXPECT_EQ(live(), 0u);  // the budget is spent: nothing more comes
  EXPECT_EQ(manager->spawned().size(), 15u);
}

struct Restart : Hunt {
  void SetUp() override {
    Hunt::SetUp();
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    e.load_scene("main", scene_file_loader(SH_SOURCE_DIR "/assets/scenes/main.json"));
    start();
  }
  void TearDown() override {
    engine::install_settings(nullptr);
    Hunt::TearDown();
  }
};

TEST_F(Restart, AReloadStartsInTheMenusAgainButKeepsTheGameStartedAndTheStore) {
  manager->Playe();
  run(10);
  ASSERT_GT(live(), 0u);
  SniperManager::GameEnd = true;
  SniperManager::TotalCredits += 30;
  e.request_reload();
  e.step(kFrame);
  e.step(kFrame);

  manager = SniperManager::Instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(SniperManager::_GameStarted);
  EXPECT_FALSE(SniperManager::GameEnd);
  EXPECT_EQ(manager->gameMode, GameMode::Paused);
  EXPECT_EQ(budget(), 15);
  EXPECT_EQ(live(), 0u);
  EXPECT_EQ(SniperManager::TotalCredits, 30);
}

TEST_F(Restart, TheCreateAnimalButtonShowsOnlyOnceTheSelfCreatedHuntIsBought) {
  SceneObject* button = e.scene().find("GameController/MainMenu/CreateAnimalButton");
  EXPECT_FALSE(button->active_self());
  game::mark_present(game::keys::SelfCreateAnimal, "SelfCreateAnimal");
  e.request_reload();
  e.step(kFrame);
  e.step(kFrame);
  button = e.scene().find("GameController/MainMenu/CreateAnimalButton");
  EXPECT_TRUE(button->active_self());
}

}  // namespace
