// Level 1 of the main scene won by bullets on the animals' heads, and the
// level panel that follows after a restart.
#include <gtest/gtest.h>

#include <memory>

#include "economy/stored_keys.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/button.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;

namespace {

// Each test plays the main scene on a fresh in-memory settings store. It is installed before the
// scene loads, so whatever the scene reads from the settings comes from this store, and it is
// removed again before the base fixture tears down.
struct MainSceneLevels : Hunt {
  void SetUp() override {
    Hunt::SetUp();
    install_settings(std::make_unique<MemoryStore>());
    Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    e.load_scene("main", scene_file_loader(SH_SOURCE_DIR "/assets/scenes/main.json"));
    start();
  }
  void TearDown() override {
    install_settings(nullptr);
    Hunt::TearDown();
  }
  // A bullet from 4 m off, straight at the head of every live animal.
  void shoot_heads() {
    // Each bullet starts above the head and flies straight down, so it does not matter which way
    // the animal faces. An animal without a Head child is skipped.
    for (SceneObject* a : e.scene().find_all_with_tag("Enemy")) {
      SceneObject* head = a->find("Head");
      if (!head) continue;
      const Vec3 at = head->transform().position();
      SceneObject& o = e.scene().create_object("Shot");
      o.transform().set_position(at + Vec3(0, 4, 0));
      o.transform().set_forward({0, -1, 0});
      o.add_component<Bullet>().damage = 40;
    }
  }
  // The panel's locks are set as it first opens.
  bool usable(int level) {
    // Opens the panel only when it is closed and leaves it open, so a test has to go back to the
    // main menu before it plays.
    if (!manager->menu.levelMenu->active_self()) {
      manager->OpenLevelPanel();
      EXPECT_TRUE(run_until([&] { return manager->menu.levelMenu->active_self(); }, 5));
    }
    // The buttons are split over two panels: level 8 is looked up as LevelMenu/Panel/Level_8,
    // level 9 as LevelMenu/Panel_1/Level_9. A button that is not found counts as not usable.
    SceneObject* b =
        e.scene()
            .find("GameController")
            ->find(std::string(level <= 8 ? "LevelMenu/Panel/Level_" : "LevelMenu/Panel_1/Level_") +
                   std::to_string(level));
    return b && b->get_component<Button>()->interactable;
  }
};

TEST_F(MainSceneLevels, HeadShotsWinLevelOneOnceAndUnlockLevelTwoAfterARestart) {
  EXPECT_FALSE(usable(2));
  manager->BackFromLevelPanel();
  ASSERT_TRUE(run_until([&] { return manager->menu.mainMenu->active_self(); }, 5));
  manager->Playe();
  long frame = 0;
  const bool won = run_until(
      [&] {
        // Shooting on every 30th check only gives the bullets in the air time to land before the
        // next volley.
        if (++frame % 30 == 0) shoot_heads();
        return manager->hunt_over();
      },
      240);
  ASSERT_TRUE(won) << manager->totallEnemyKilled << " kills";
  EXPECT_EQ(manager->totallEnemyKilled, 10);
  EXPECT_EQ(settings().get_text("KEY_1").value_or(""), "1");
  EXPECT_FALSE(SniperManager::GameEnd);
  run(2);
  EXPECT_TRUE(manager->menu.wonLevelPanel->active_self());

  e.request_reload();
  e.step(kFrame);
  e.step(kFrame);
  // The fixture's pointer still refers to the manager from before the reload, so it is fetched
  // again before usable() goes through it.
  manager = SniperManager::Instance.get();
  EXPECT_TRUE(usable(2));
  EXPECT_FALSE(usable(3));
}

}  // namespace
