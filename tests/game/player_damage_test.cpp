// The sniper rig's health, damage, spare lives and the end of a hunt, on the
// small hunting scene with the health display, pain flash, dead figure and
// death camera added.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/sniper_shop_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/kits/orbit_camera.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "support/hunt_fixture.hpp"

namespace game::testing {

// Stands in for the first-person recoil camera: keeps the kicks it is sent.
class RecoilProbe : public engine::Component {
  ENGINE_COMPONENT(RecoilProbe)
 public:
  std::vector<double> kicks;
  void dorecoil(double kick) { kicks.push_back(kick); }
  // Registers the method under the name by which the kick is sent; the sender needs to know
  // nothing of this type.
  static void describe(engine::ClassBuilder& b) { b.on("dorecoil", &RecoilProbe::dorecoil); }
};

namespace {

// Adds the optional objects to the loaded scene and hands them to the manager, keeping pointers to
// those the tests read back.
struct PlayerDamage : Hunt {
  engine::Text* label = nullptr;
  engine::Slider* slider = nullptr;
  engine::SceneObject* flash = nullptr;
  engine::SceneObject* third_cam = nullptr;
  RecoilProbe* recoil = nullptr;

  void SetUp() override {
    Hunt::SetUp();
    // Spare lives are kept in the settings store, so a new one starts each test with none left
    // over from another.
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    load(engine::Json::array());
    engine::Scene& s = e.scene();
    PlayerSniper& p = manager->playerSniper;

    engine::SceneObject& text = s.create_object("HealthText");
    label = &text.add_component<engine::Text>();
    engine::SceneObject& bar = s.create_object("HealthSlider");
    slider = &bar.add_component<engine::Slider>();
    // The bar shows health divided by ten, so the full 1000 fills it at 100.
    slider->set_max_value(100);
    flash = &s.create_object("PainFlash");
    flash->set_active(false);
    engine::SceneObject& dead = s.create_object("DeadPlayer");
    // Kept inactive as the model for the figure: dead_figures counts only active objects of this
    // name, so it reads 0 until a death.
    dead.set_active(false);
    third_cam = &s.create_object("ThirdPersonCam");
    third_cam->add_component<engine::OrbitCamera>();
    third_cam->set_active(false);
    engine::SceneObject* fps = s.find("Player/FPS");
    // An unusual spot on purpose of the death test, which expects the figure to lie exactly here.
    fps->transform().set_position({3, 0, 4});
    recoil = &s.create_object("RecoilCamera", fps).add_component<RecoilProbe>();

    p.healthtext = &text;
    p.HealthSlider = &bar;
    p.painflashtexture = flash;
    p.Deadplayer = &dead;
    p.playercontrollers = fps;
    manager->thirdPersonCam = third_cam;
    for (int i = 0; i < 3; ++i) s.create_object("Animal_" + std::to_string(i)).set_tag("Enemy");
  }

  // Play, then wait for the rig to be on.
  void hunt() {
    manager->Playe();
    run(3);
  }
  void lives(int n) { SniperShopManager::SLife = n; }
  float health() const { return manager->playerSniper.playerHealth; }
  int dead_figures() {
    int n = 0;
    for (auto& o : e.scene().objects())
      n += o->name() == "DeadPlayer" && o->active_self() && !o->marked_for_removal();
    return n;
  }
  // take_played empties the recorder, so each call counts the cries since the last one.
  int pains() {
    int n = 0;
    for (auto& p : e.service<engine::Audio>().recorder()->take_played())
      n += p.clip == "pain_large";
    return n;
  }
  bool panel_on(int i) { return e.scene().find("GameController")->child(i)->active_self(); }
};

TEST_F(PlayerDamage, RegenerationShowsSeventyFiveAtOnceAndSeventySixTwoAndAHalfSecondsLater) {
  hunt();
  // 1000 - 250 leaves 750, shown as 75. Regeneration adds 2 a second: three frames short of 2.5 s
  // the health is about 754.9, still 75, and at 755 the half in 75.5 rounds to the even 76.
  manager->Damage(250);
  EXPECT_EQ(label->text, "75");
  EXPECT_EQ(slider->value(), 75);
  run(2.5 - 3 * kFrame);
  EXPECT_EQ(label->text, "75");
  run(6 * kFrame);
  EXPECT_EQ(label->text, "76");
  EXPECT_NEAR(health(), 755, 0.2);

  // One second would add 2 and reach about 1002 without the limit.
  manager->playerSniper.playerHealth = 999.99f;
  run(1);
  EXPECT_EQ(health(), 1000) << "regeneration stops at the maximum";
}

TEST_F(PlayerDamage, HealthIsShownInTenthsWithHalvesToTheEvenNeighbour) {
  // Regeneration would move the values off their exact halves within the frame: 985 would become
  // about 985.03 and show 99 instead of 98.
  manager->playerSniper.regen = 0;
  const struct {
    float health;
    // 99.5 goes up to 100 and 1.5 up to 2, but 98.5 goes down to 98 and 0.5 down to 0, since a
    // half takes the even neighbour.
    const char* shown;
  } cases[] = {{995, "100"}, {985, "98"}, {15, "2"}, {5, "0"}, {1000, "100"}, {0, "0"}};
  for (const auto& c : cases) {
    manager->playerSniper.playerHealth = c.health;
    run(kFrame);
    EXPECT_EQ(label->text, c.shown) << c.health;
  }
}

TEST_F(PlayerDamage, AHitKicksTheFirstPersonCameraByAThirdAndTheThirdPersonRigNotAtAll) {
  hunt();
  manager->Damage(30);
  ASSERT_EQ(recoil->kicks.size(), 1u);
  EXPECT_NEAR(recoil->kicks[0], 10, 1e-6);
  EXPECT_EQ(pains(), 1);
  EXPECT_TRUE(flash->active_self());
  run(0.5);
  manager->Damage(1);
  run(0.55);
  EXPECT_FALSE(flash->active_self()) << "off 1 s after the first of close hits";

  manager->SwitchPlayer();
  run(kFrame);
  manager->Damage(30);
  // The two kicks are those of the 30 and the 1 before the switch. The two cries are those of the
  // 1 and of this hit, since the first was already taken.
  EXPECT_EQ(recoil->kicks.size(), 2u);
  EXPECT_EQ(pains(), 2) << "the hit still hurts";
}

TEST_F(PlayerDamage, NegativeOrNonFiniteDamageIsIgnoredWithAWarning) {
  hunt();
  // NaN compares false with everything, so a plain test for less than zero would let it through.
  // The log is cleared for each value, so each must give its own warning.
  for (float bad :
       {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    engine::Log::instance().clear();
    manager->Damage(bad);
    EXPECT_EQ(health(), 1000) << bad;
    EXPECT_FALSE(engine::Log::instance().lines().empty()) << bad;
  }
  EXPECT_TRUE(recoil->kicks.empty());
  EXPECT_EQ(pains(), 0);
}

TEST_F(PlayerDamage, ALethalHitSpendsASpareLifeAndRestoresTheHealth) {
  hunt();
  lives(1);
  manager->playerSniper.playerHealth = 10;
  manager->Damage(15);
  EXPECT_EQ(SniperShopManager::SLife.get(), 0);
  EXPECT_EQ(health(), 1000);
  EXPECT_EQ(label->text, "100");
  run(kFrame);
  EXPECT_EQ(dead_figures(), 0);
  EXPECT_FALSE(SniperManager::GameEnd);

  manager->RetainLife();  // none left: nothing, not -1 and a free heal
  EXPECT_EQ(SniperShopManager::SLife.get(), 0);
  // Lowered first, because a wrongly given heal would not show at full health.
  manager->playerSniper.playerHealth = 500;
  manager->RetainLife();
  EXPECT_EQ(health(), 500);
}

TEST_F(PlayerDamage, DeathPlacesTheFigureAndOpensTheGameOverPanelFivePointOneSecondsLater) {
  hunt();
  manager->Damage(2000);
  EXPECT_TRUE(SniperManager::GameEnd);
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 3u) << "removed at the end of the frame";
  run(kFrame);
  EXPECT_EQ(e.scene().find("Player"), nullptr);
  EXPECT_FALSE(manager->player);
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 0u);
  ASSERT_EQ(dead_figures(), 1);
  // This lookup may return the inactive model, so the loop then picks the active figure.
  engine::SceneObject* figure = e.scene().find("DeadPlayer");
  for (auto& o : e.scene().objects())
    if (o->name() == "DeadPlayer" && o->active_self()) figure = o.get();
  const engine::Vec3 at = figure->transform().position();
  EXPECT_NEAR(glm::distance(at, engine::Vec3(3, 0, 4)), 0, 1e-4);
  const engine::Quat expected = engine::euler_degrees({-85.744f, 72.903f, -76.297f});
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(figure->transform().rotation(), expected)), 1, 1e-5);
  EXPECT_TRUE(third_cam->active_self());
  EXPECT_EQ(third_cam->get_component<engine::OrbitCamera>()->target.get(), figure);

  // One frame has passed since the hit, so this stops two frames short of 3 s, with the death
  // camera still on; three more frames cross the mark.
  run(3 - 3 * kFrame);
  EXPECT_TRUE(third_cam->active_self());
  EXPECT_FALSE(e.scene().find("MenuCamera")->active_self());
  run(3 * kFrame);
  EXPECT_FALSE(third_cam->active_self());
  EXPECT_TRUE(e.scene().find("MenuCamera")->active_self());
  EXPECT_TRUE(panel_on(9)) << "the transition image";
  // Now about 4.57 s after the hit, and 4.67 s after the next run: the flag is set in between. The
  // panel follows its flag by half a second, which gives the 5.1 s.
  run(1.55);
  EXPECT_FALSE(manager->menu.isGameOver);
  run(0.1);
  EXPECT_TRUE(manager->menu.isGameOver);
  EXPECT_FALSE(manager->menu.inHome);
  EXPECT_FALSE(panel_on(9));
  EXPECT_FALSE(panel_on(6));
  run(0.55);
  EXPECT_TRUE(panel_on(6)) << "the game-over panel";
}

TEST_F(PlayerDamage, TwoLethalHitsInAFrameAndOneMoreLaterEndTheHuntOnce) {
  hunt();
  manager->Damage(2000);
  // The rig is removed only at the end of the frame, so it can still be hit here. The end of the
  // hunt must already be recorded, or a second figure and cry would follow.
  manager->Damage(2000);
  run(1);
  manager->Damage(2000);
  run(kFrame);
  EXPECT_EQ(dead_figures(), 1);
  EXPECT_EQ(pains(), 1);
  lives(1);
  manager->Damage(2000);
  EXPECT_EQ(SniperShopManager::SLife.get(), 1) << "no life spent after the end";
  run(4);
  EXPECT_TRUE(manager->menu.isGameOver);
}

TEST_F(PlayerDamage, AWonHuntTakesNoMoreHitsAndItsRoutineRunsOnce) {
  hunt();
  lives(1);
  manager->playerSniper.playerHealth = 10;
  // The progress display reports the win every frame once the quota is reached.
  auto win_each_frame = [&] { SniperManager::OnLevelWon(); };
  SniperManager::OnLevelWon();
  // With 10 health and a spare life, a hit that got through would change one or the other; both
  // must stay as they were.
  manager->Damage(2000);
  EXPECT_EQ(health(), 10);
  EXPECT_EQ(SniperShopManager::SLife.get(), 1);
  EXPECT_EQ(pains(), 0);
  run(1.1, win_each_frame);
  EXPECT_TRUE(manager->menu.levelWon);
  EXPECT_TRUE(panel_on(11));
  EXPECT_FALSE(e.scene().find("Player")->active_self());
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 0u);
  // The player leaves the won panel; no late routine brings it back.
  e.scene().find("GameController")->child(11)->set_active(false);
  run(2, win_each_frame);
  EXPECT_FALSE(panel_on(11));
  EXPECT_FALSE(SniperManager::GameEnd);
  EXPECT_EQ(dead_figures(), 0);
}

TEST_F(PlayerDamage, ADeathAndAWinInOneFrameGiveOnlyTheFirst) {
  hunt();
  manager->Damage(2000);
  SniperManager::OnLevelWon();
  // Longer than the 1.1 s within which a win shows its panel, so a win that was merely late would
  // be caught.
  run(2);
  EXPECT_TRUE(SniperManager::GameEnd);
  EXPECT_FALSE(manager->menu.levelWon);
  EXPECT_FALSE(panel_on(11));
}

TEST_F(PlayerDamage, AWinAndADeathInOneFrameGiveOnlyTheWin) {
  hunt();
  SniperManager::OnLevelWon();
  manager->Damage(2000);
  run(2);
  EXPECT_FALSE(SniperManager::GameEnd);
  EXPECT_TRUE(manager->menu.levelWon);
  EXPECT_EQ(dead_figures(), 0);
}

TEST_F(PlayerDamage, ANewHuntAfterTheWonPanelCanEndAgain) {
  hunt();
  SniperManager::OnLevelWon();
  run(1.5);
  // Starting again must clear the won state, or this hit would be ignored like those after a win.
  hunt();
  manager->Damage(2000);
  EXPECT_TRUE(SniperManager::GameEnd);
}

TEST_F(PlayerDamage, WithoutAnyOptionalObjectTheGameStillEnds) {
  PlayerSniper& p = manager->playerSniper;
  p.healthtext = p.HealthSlider = p.painflashtexture = p.Deadplayer = p.playercontrollers =
      p.currentPlayer = nullptr;
  manager->thirdPersonCam = manager->menuCamera = manager->transitionImage = nullptr;
  hunt();
  manager->Damage(2000);
  // Just past the point, about 4.6 s after the hit, where the game-over flag is set; the routine
  // must get there with no camera, image or figure to work on.
  run(4.7);
  EXPECT_TRUE(SniperManager::GameEnd);
  EXPECT_TRUE(manager->menu.isGameOver);
  EXPECT_NE(e.scene().find("Player"), nullptr) << "without a figure the rig stays";

  e.scene().remove(manager->object());
  // The removal takes effect at the end of the frame, so the static calls below find no manager
  // only after this step.
  run(kFrame);
  SniperManager::OnGameOver();  // no manager: nothing happens
  SniperManager::OnLevelWon();
}

TEST_F(PlayerDamage, RestartReloadsTheSceneAndKeepsTheStartedFlag) {
  hunt();
  bool reloaded = false;
  e.scene().set_source("hunt", [&](engine::Scene&) { reloaded = true; });
  manager->OnRestartButtonClick();
  run(kFrame);
  EXPECT_TRUE(reloaded);
  EXPECT_TRUE(SniperManager::_GameStarted);
}

}  // namespace
}  // namespace game::testing
