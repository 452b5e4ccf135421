// The self-created hunt: the creator panel's choices, the hunt drawn from them,
// and a choice left empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::GameMode;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;
using game::testing::pool;

namespace {

struct SelfCreated : Hunt {
  void SetUp() override {
    Hunt::SetUp();
    install_settings(std::make_unique<MemoryStore>());
    add_animal_templates({"Lion", "Wolf", "Gasterias", "Buffelo"});
  }
  void TearDown() override {
    install_settings(nullptr);
    Hunt::TearDown();
  }
  // Opens the creator, presses the animal buttons (their actions by name) and starts the hunt.
  void choose_and_play(const std::vector<std::string>& animals) {
    manager->OpenAnimalCreatorPanel();
    for (const std::string& a : animals) ASSERT_TRUE(manager->call("Create_" + a)) << a;
    manager->Playe();
  }
  std::map<std::string, int> spawned_counts() {
    std::map<std::string, int> n;
    for (const std::string& s : manager->spawned()) ++n[s];
    return n;
  }
};

TEST_F(SelfCreated, ThreeLionsAndAWolfSpawnAboutThreeToOneWithinLevelOnesLimits) {
  load({pool("Lion", 40), pool("Wolf", 40)});
  manager->TimeSpawn = 0;
  manager->currentLevelEnemyDesired = 400;
  manager->set_maximum_live(400);
  choose_and_play({"Lion", "Lion", "Lion", "Wolf"});
  EXPECT_EQ(manager->selfAnimal, (std::vector<std::string>{"Lion", "Lion", "Lion", "Wolf"}));
  run(3, [&] { kill_all(); });
  auto n = spawned_counts();
  ASSERT_GT(n["Wolf"], 20);
  EXPECT_NEAR(double(n["Lion"]) / n["Wolf"], 3.0, 0.8);
  EXPECT_EQ(n.size(), 2u);
}

TEST_F(SelfCreated, KeepsTheSelectedLevelsBudgetAndLimit) {
  load({pool("Lion", 30)});
  // Level 3 chosen, as its button does.
  manager->levelManager.level_1 = false;
  manager->levelManager.level_3 = true;
  manager->set_maximum_live(16);
  manager->currentLevelEnemyDesired = manager->levelManager.l3_animalCount + 5;
  manager->TimeSpawn = 0;
  choose_and_play({"Lion"});
  run(10);
  EXPECT_EQ(live(), 16u);
  run(10, [&] { kill_all(); });
  EXPECT_EQ(manager->spawned().size(), 25u);
  EXPECT_EQ(spawned_counts()["Lion"], 25);
}

TEST_F(SelfCreated, GasteriasAloneOrANameWithoutAPoolStillSpend) {
  load({pool("Gasterias", 5)});
  manager->TimeSpawn = 0;
  choose_and_play({"Gasterias", "Rhino"});
  run(20, [&] { kill_all(); });
  EXPECT_EQ(budget(), 0);
  EXPECT_GT(spawned_counts()["Gasterias"], 0);
  EXPECT_LT(manager->spawned().size(), 15u) << "the Rhinos came back empty";
}

// Play with nothing chosen stays in the menu and says why; a hunt begun
// anyway (no pop-up, say) spawns and spends nothing.
TEST_F(SelfCreated, AnEmptyChoiceStaysInTheMenuAndSpendsNothing) {
  load({pool("Lion", 5)});
  auto& popup = e.scene().create_object("Popup");
  popup.add_component<Text>();
  popup.set_active(false);
  manager->popup = &popup;
  manager->OpenAnimalCreatorPanel();
  manager->BackFromAnimalCreatorPanel();
  run(2);
  manager->Playe();
  e.step(kFrame);
  EXPECT_EQ(manager->gameMode, GameMode::Paused);
  EXPECT_FALSE(SniperManager::_GameStarted);
  EXPECT_TRUE(popup.active_self());
  EXPECT_EQ(popup.get_component<Text>()->text, "Choose at least one animal");

  manager->gameMode = GameMode::Playing;  // a hunt running with the list empty
  SniperManager::_GameStarted = true;
  run(60);
  EXPECT_EQ(budget(), 15);
  EXPECT_EQ(live(), 0u);
}

}  // namespace
