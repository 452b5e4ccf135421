// The self-created hunt in the main scene: a restart forgets it, buying it
// shows its button at once.
#include <gtest/gtest.h>

#include <memory>

#include "economy/sniper_shop_manager.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;

namespace {

// Only the settings store is set up here, and it is in place before any scene exists. Each test
// loads the main scene itself, one with e.load_scene and a loader, the other with load_file.
struct SelfCreated : Hunt {
  void SetUp() override {
    Hunt::SetUp();
    install_settings(std::make_unique<MemoryStore>());
  }
  void TearDown() override {
    install_settings(nullptr);
    Hunt::TearDown();
  }
};

TEST_F(SelfCreated, ARestartForgetsTheChoiceAndTheMode) {
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  e.load_scene("main", scene_file_loader(SH_SOURCE_DIR "/assets/scenes/main.json"));
  start();
  manager->OpenAnimalCreatorPanel();
  manager->Create_Wolf();
  e.request_reload();
  e.step(kFrame);
  e.step(kFrame);
  // The steps above carried out the reload, so the manager is looked up afresh; the old pointer
  // would not show the state of the restarted scene.
  manager = SniperManager::Instance.get();
  EXPECT_FALSE(manager->selfCreateAnimal);
  EXPECT_TRUE(manager->selfAnimal.empty());
}

TEST_F(SelfCreated, BuyingTheHuntShowsTheCreateButtonAtOnce) {
  load_file(SH_SOURCE_DIR "/assets/scenes/main.json");
  SceneObject* button = manager->_CreateAnimalButton.get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->active_self());
  // The credits are static and set directly, which gives the purchase something to draw on without
  // playing a hunt first.
  SniperManager::TotalCredits = 10000;
  game::SniperShopManager::Instance->Purchase_SelfCreateAnimal();
  // Checked before any further step: the purchase call itself must switch the button on. The popup
  // is looked for one frame later.
  EXPECT_TRUE(button->active_self());
  e.step(kFrame);
  SceneObject* popup = e.scene().find("Overlay/ShopPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->active_self());
  EXPECT_EQ(popup->get_component_in_children<Text>()->text,
            "Your Own Hunt: Create It From The Main Menu");
}

}  // namespace
