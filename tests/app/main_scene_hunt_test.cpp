// The main scene played as a whole: the level-1 hunt and a restart. These
// load every library's components, so they live with the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

namespace {

// The copies of the pools' templates in the scene, switched off or not.
std::size_t pool_copies(const Scene& s, const game::ObjectPooler& pooler) {
  std::size_t n = 0;
  for (const auto& o : s.objects())
    for (const auto& pool : pooler.pools) n += o->template_name() == pool.template_.name;
  return n;
}

// The scene builds the pools as it loads and the hunt enables them again: only
// the pool that handed out an animal during the change of view is copied again.
TEST_F(MainSceneHunt, AHuntCopiesAgainOnlyThePoolThatHandedOutDuringTheChangeOfView) {
  load_file(SH_SOURCE_DIR "/assets/scenes/main.json");
  run(5);
  auto* pooler = game::ObjectPooler::Instance.get();
  std::map<std::string, SceneObject*> first;
  for (auto& [name, queue] : pooler->poolDictionary) first[name] = queue.front().get();
  const std::size_t before = pool_copies(e.scene(), *pooler);
  manager->Playe();
  run(3);
  ASSERT_TRUE(pooler->enabled());
  ASSERT_EQ(manager->spawned().size(), 1u) << "one animal came from the scene's own build";
  std::vector<std::string> rebuilt;
  std::size_t copied = 0;
  for (auto& [name, queue] : pooler->poolDictionary)
    if (queue.front().get() != first[name]) {
      rebuilt.push_back(name);
      copied += queue.size();
    }
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(pool_copies(e.scene(), *pooler), before + copied);
}

}  // namespace
