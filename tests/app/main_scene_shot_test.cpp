// The hunt played through the rifle as a player plays it: level 1 chosen on
// the panel, the view turned onto an animal, the trigger pressed, the bullet
// flying into the animal's hit zone, until the level is won.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animals/damage_manager.hpp"
#include "app/state_checksum.hpp"
#include "economy/stored_keys.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/bullet_camera.hpp"
#include "platform/kits/shot_log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "rifles/shot_replay.hpp"
#include "rifles/sniper_main.hpp"
#include "support/hunt_fixture.hpp"

using namespace engine;
using game::SniperManager;
using game::testing::Hunt;
using game::testing::kFrame;

namespace {

constexpr float kDegrees = 57.2957795f;

struct MainSceneShot : Hunt {
  SceneObject* view = nullptr;

  void SetUp() override {
    Hunt::SetUp();
    install_settings(std::make_unique<MemoryStore>());
    Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    e.load_scene("main", scene_file_loader(SH_SOURCE_DIR "/assets/scenes/main.json"));
    start();
    view = e.scene().find("Player/FPSPlayer/SniperCamera");
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    input().clear_virtual_axis("Mouse X");
    input().clear_virtual_axis("Mouse Y");
    input().set_virtual_button("Fire1", false);
    install_settings(nullptr);
    Hunt::TearDown();
  }
  SceneObject* level_button(int level) {
    return e.scene().find("GameController")->find("LevelMenu/Panel/Level_" + std::to_string(level));
  }
  // Level chosen on the panel, then Play.
  void choose_and_play(int level) {
    manager->OpenLevelPanel();
    ASSERT_TRUE(run_until([&] { return manager->menu.levelMenu->active_self(); }, 5));
    ASSERT_TRUE(level_button(level)->get_component<Button>()->press());
    ASSERT_TRUE(run_until([&] { return manager->menu.mainMenu->active_self(); }, 5));
    manager->Playe();
    run(1);
  }
  // Turns the view with the look axes, a frame at a time, until it points at
  // the point within a tenth of a degree.
  bool aim_at(SceneObject& target, const std::string& part) {
    for (int i = 0; i < 120; ++i) {
      SceneObject* p = target.find(part);
      if (!p || target.tag() != "Enemy") return false;
      // Held over by the bullet's drop on its way there.
      const Vec3 to = p->transform().position() - view->transform().position();
      const float flight = glm::length(to) / kMuzzleSpeed;
      const Vec3 lift{0, 0.5f * 9.81f * flight * flight, 0};
      const Vec3 local = view->transform().inverse_transform_direction(glm::normalize(to + lift));
      const float yaw = std::atan2(local.x, local.z) * kDegrees;
      const float pitch = std::atan2(-local.y, std::hypot(local.x, local.z)) * kDegrees;
      if (std::abs(yaw) < 0.1f && std::abs(pitch) < 0.1f) return true;
      // Two view degrees per unit of the look axes, Mouse Y upwards.
      input().set_virtual_axis("Mouse X", yaw / 2);
      input().set_virtual_axis("Mouse Y", -pitch / 2);
      e.step(kFrame);
      input().set_virtual_axis("Mouse X", 0);
      input().set_virtual_axis("Mouse Y", 0);
    }
    return false;
  }
  void pull_trigger() {
    input().set_virtual_button("Fire1", true);
    e.step(kFrame);
    input().set_virtual_button("Fire1", false);
  }
  // In sight: nothing (a hill, say) stands between the view and the part.
  bool in_sight(SceneObject& part) {
    const Vec3 from = view->transform().position();
    const Vec3 to = part.transform().position() - from;
    const auto hit = physics::raycast(from, glm::normalize(to), glm::length(to) + 1,
                                      static_cast<LayerMask>(kRifleMask));
    return hit && hit->object == &part;
  }
  SceneObject* nearest_in_sight(const std::string& part) {
    SceneObject* nearest = nullptr;
    float best = 1e9f;
    for (SceneObject* a : e.scene().find_all_with_tag("Enemy")) {
      SceneObject* p = a->find(part);
      const float d = glm::length(a->transform().position() - view->transform().position());
      if (p && d < best && in_sight(*p)) best = d, nearest = a;
    }
    return nearest;
  }
  // One shot at the nearest animal in sight; the bullet, bolt and reload get
  // two seconds. Without one in sight the hunter waits a moment.
  void shoot(const std::string& part) {
    SceneObject* target = nearest_in_sight(part);
    if (!target || !aim_at(*target, part)) {
      run(0.25);
      return;
    }
    pull_trigger();
    run(2);
  }
  // Shoots at the part of the nearest animal in sight, made 250 points tough,
  // until a bullet lands; returns the points the hit took.
  int first_hit_on(const std::string& part) {
    const double end = time().time + 300;
    while (time().time < end) {
      SceneObject* target = nearest_in_sight(part);
      if (!target) {
        run(0.25);
        continue;
      }
      auto* animal = target->get_component<game::DamageManager>();
      if (!animal) return -1;
      animal->hp = 250;
      if (aim_at(*target, part)) pull_trigger();
      run(2);
      if (animal->hp != 250) return 250 - animal->hp;
    }
    return 0;
  }
  static constexpr float kMuzzleSpeed = 820;  // as the rifle's bullets
  static constexpr int kRifleMask = -517;     // as the rifle's bullets
};

TEST_F(MainSceneShot, LevelOneChosenOnThePanelIsWonThroughTheRifleAndUnlocksLevelTwo) {
  // Rounds bought beforehand.
  game::write_counter(game::keys::Bullet_1, 500);
  game::write_counter(game::keys::Bullet_2, 500);
  choose_and_play(1);
  const long credits = SniperManager::TotalCredits;
  ASSERT_TRUE(run_until([&] { return live() > 0; }, 10));
  const double end = time().time + 900;
  while (!manager->hunt_over() && time().time < end) shoot("Body");
  ASSERT_TRUE(manager->hunt_over())
      << manager->totallEnemyKilled << " kills, " << live() << " live";
  EXPECT_EQ(manager->totallEnemyKilled, 10);
  EXPECT_GT(SniperManager::TotalCredits, credits);
  EXPECT_EQ(settings().get_text("KEY_1").value_or(""), "1");
  run(2);
  EXPECT_TRUE(manager->menu.wonLevelPanel->active_self());

  e.request_reload();
  e.step(kFrame);
  e.step(kFrame);
  manager = SniperManager::Instance.get();
  manager->OpenLevelPanel();
  ASSERT_TRUE(run_until([&] { return manager->menu.levelMenu->active_self(); }, 5));
  EXPECT_TRUE(level_button(2)->get_component<Button>()->interactable);
  EXPECT_FALSE(level_button(3)->get_component<Button>()->interactable);
}

TEST_F(MainSceneShot, AHeadHitTakesThreeTimesTheBulletsDamageABodyHitOnce) {
  game::write_counter(game::keys::Bullet_1, 500);
  game::write_counter(game::keys::Bullet_2, 500);
  choose_and_play(1);
  ASSERT_TRUE(run_until([&] { return live() > 0; }, 10));
  // Head first: a wounded animal runs.
  EXPECT_EQ(first_hit_on("Head"), 300);
  EXPECT_EQ(first_hit_on("Body"), 100);
}

// What the hunt has that the replay must leave alone.
struct HuntState {
  double time_scale;
  Vec3 view_position;
  Quat view_rotation;
  float fov;
  bool zooming;
  std::uint64_t checksum;
  bool operator==(const HuntState&) const = default;
};

TEST_F(MainSceneShot, TheScopePictureShowsExactlyWhileTheRifleZooms) {
  choose_and_play(1);
  game::Sniper_Main* rifle = nullptr;
  run_until([&] { return (rifle = e.scene().find_component<game::Sniper_Main>()) != nullptr; }, 10);
  ASSERT_TRUE(rifle);
  SceneObject* scope = e.scene().find("Player/FPSPlayer/ScopeOverlay");
  ASSERT_TRUE(scope);
  EXPECT_FALSE(scope->active_self());
  // Each press steps the zoom; past the last step it lets go.
  for (int press = 0; press < 8; ++press) {
    input().set_virtual_button("Aim", true);
    e.step(kFrame);
    input().set_virtual_button("Aim", false);
    e.step(kFrame);
    EXPECT_EQ(scope->active_self(), rifle->Zooming) << "after press " << press;
  }
  rifle->Zooming = true;
  manager->OnPauseButtonClick();
  run(0.5);
  EXPECT_FALSE(scope->active_self()) << "a paused hunt leaves the scope";
}

TEST_F(MainSceneShot, TheShotReplayOpensOnlyAfterAShotAndHandsTheHuntBackAsItWas) {
  game::write_counter(game::keys::Bullet_1, 500);
  choose_and_play(1);
  ASSERT_TRUE(run_until([&] { return live() > 0; }, 10));
  auto* replay = e.scene().find("ShotReplay")->get_component<game::ShotReplay>();
  game::Sniper_Main* rifle = nullptr;
  run_until([&] { return (rifle = e.scene().find_component<game::Sniper_Main>()) != nullptr; }, 10);
  auto* camera = view->get_component<Camera>();
  SceneObject* button = e.scene().find("GameController/HomeMenu/ShotReplayButton");
  ASSERT_TRUE(replay);
  ASSERT_TRUE(rifle);
  ASSERT_TRUE(camera);
  ASSERT_TRUE(button);
  const auto press = [&](const char* name) {
    input().set_virtual_button(name, true);
    e.step(kFrame);
    input().set_virtual_button(name, false);
    e.step(kFrame);
  };

  // Before any shot neither the key nor the button does anything.
  press("ShotReplay");
  replay->ShowShotReplay();
  EXPECT_FALSE(replay->showing());
  EXPECT_FALSE(button->active_self());

  const auto& log = ShotLog::of(e.scene());
  while (log.count() == 0 && time().time < 300) shoot("Body");
  ASSERT_EQ(log.count(), 1u);
  EXPECT_TRUE(button->active_self());
  ASSERT_TRUE(run_until([&] { return !BulletCamera::find(e.scene())->following(); }, 5));

  // Opened as the scope eases in: the rifle's easing must not leak through.
  press("Aim");
  ASSERT_TRUE(rifle->Zooming);
  const auto state = [&] {
    return HuntState{time().time_scale,
                     view->transform().position(),
                     view->transform().rotation(),
                     camera->fieldOfView,
                     rifle->Zooming,
                     app::state_checksum(e)};
  };
  const HuntState before = state();
  const int magazine = rifle->magazine();
  // A miss before the hit may still be flying; it stands still with the clock.
  const std::vector<Bullet*> flying = e.scene().find_components<Bullet>();
  replay->ShowShotReplay();
  ASSERT_TRUE(replay->showing());
  EXPECT_EQ(time().time_scale, 0);
  input().set_virtual_button("Fire1", true);  // held back from the rifle
  input().set_virtual_axis("Mouse X", 3);     // and from the look
  run(2);
  input().set_virtual_button("Fire1", false);
  input().clear_virtual_axis("Mouse X");
  EXPECT_EQ(e.scene().find_components<Bullet>(), flying) << "none fired";
  EXPECT_EQ(rifle->magazine(), magazine);
  SceneObject* scope = e.scene().find("Player/FPSPlayer/ScopeOverlay");
  ASSERT_TRUE(scope);
  EXPECT_TRUE(scope->active_self()) << "still zooming underneath";
  EXPECT_EQ(scope->get_component<CanvasGroup>()->alpha, 0) << "the scope must not cover the replay";
  replay->CloseShotReplay();
  EXPECT_FALSE(replay->showing());
  EXPECT_EQ(state(), before);

  // The key opens and closes it too; the paused hunt refuses it.
  press("ShotReplay");
  EXPECT_TRUE(replay->showing());
  press("ShotReplay");
  EXPECT_FALSE(replay->showing());
  EXPECT_EQ(time().time_scale, before.time_scale);
  manager->OnPauseButtonClick();
  press("ShotReplay");
  EXPECT_FALSE(replay->showing());
}

}  // namespace
