// Zoom, aim and the automatic shots as a player meets them.
#include <cmath>

#include "economy/stored_keys.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "rifle_fixture.hpp"

namespace {

using game::Sniper_Main;
using rifles_test::Rig;

struct Aim : Rig {
  float fov() { return view().fieldOfView; }
  const engine::Camera& gun_view() {
    return *e.scene().find("Player/View/GunCam")->get_component<engine::Camera>();
  }
  // The tests that look for targets call this before load, so the pointer has its place from the
  // first frame.
  void aim_at_centre() { engine::input().feed(engine::MouseMoveEvent{{640, 360}, {0, 0}}); }
  // The box is two units a side and centred on the given point. At height 1.6, that of View, and
  // with a positive z it stands straight ahead of the camera.
  engine::SceneObject& box(const std::string& name, const std::string& tag, int layer,
                           engine::Vec3 at) {
    engine::SceneObject& o = e.scene().create_object(name);
    o.set_tag(tag);
    o.set_layer(layer);
    o.transform().set_position(at);
    o.add_component<engine::BoxCollider>().set_size({2, 2, 2});
    return o;
  }
};

TEST_F(Aim, ZoomToggleWalksTheStepsThenUnzoomsAndTheManagerFollows) {
  load();
  // With the steps {20, 10, 5} the first toggle goes to index 1, so it heads for 10 and not 20;
  // the second heads for 5, and the third ends the zoom and sets the index back to 0.
  rifle->ZoomToggle();
  step();
  EXPECT_TRUE(rifle->Zooming);
  EXPECT_EQ(rifle->IndexZoom, 1);
  EXPECT_TRUE(manager->zooming);
  EXPECT_FLOAT_EQ(fov(), 55);  // a tenth of the way from 60 to 10
  EXPECT_FALSE(gun_view().enabled());
  rifle->ZoomToggle();
  // The view eases towards its step over many frames, hence the two seconds and the tolerance of
  // 0.01.
  run(2);
  EXPECT_EQ(rifle->IndexZoom, 2);
  EXPECT_NEAR(fov(), 5, 0.01);
  rifle->ZoomToggle();
  run(2);
  EXPECT_FALSE(rifle->Zooming);
  EXPECT_EQ(rifle->IndexZoom, 0);
  EXPECT_FALSE(manager->zooming);
  EXPECT_NEAR(fov(), 60, 0.01);
  EXPECT_TRUE(gun_view().enabled());
}

TEST_F(Aim, OneStepTogglesAndNoStepsStillTogglesWithoutTouchingTheView) {
  struct Case {
    engine::Json steps;
    float zoomed_fov;
  };
  // A list of one entry has only index 0, so the toggle zooms to 12 and ZoomIn finds no further
  // step. With an empty list Zooming still flips, but the view keeps its 60 degrees.
  for (const Case& c : {Case{{12}, 12}, Case{engine::Json::array(), 60}}) {
    SCOPED_TRACE(c.steps.dump());
    load({{"ZoomFOVLists", c.steps}});
    rifle->ZoomToggle();
    run(2);
    EXPECT_TRUE(rifle->Zooming);
    EXPECT_NEAR(fov(), c.zoomed_fov, 0.01);
    rifle->ZoomIn();
    EXPECT_EQ(rifle->IndexZoom, 0);
    rifle->ZoomToggle();
    EXPECT_FALSE(rifle->Zooming);
    // Clears the rig before the next round, which loads objects with the same names.
    e.reset_scene();
  }
}

TEST_F(Aim, TheFieldOfViewStaysBetweenOneAnd179Degrees) {
  // Steps of 0 and -30 both end at 1 degree, and 500 ends at 179.
  for (auto [step, expected] : {std::pair{0.0f, 1.0f}, {-30.0f, 1.0f}, {500.0f, 179.0f}}) {
    load({{"ZoomFOVLists", {step}}});
    rifle->Zoom();
    // Five seconds rather than two, because the result is compared as equal floats and not within
    // 0.01.
    run(5);
    EXPECT_FLOAT_EQ(fov(), expected) << step;
    e.reset_scene();
  }
}

// After each way out, a single frame must clear the zoom on the rifle and on the manager, bring
// the gun camera back and put the view at 60 at once, without the easing that a toggle has.
TEST_F(Aim, EveryWayOutOfTheHuntLeavesNoZoomBehind) {
  const std::vector<std::pair<const char*, std::function<void(Aim&)>>> ways = {
      {"the rig switched off by a pause",
       [](Aim& t) { t.e.scene().find("Player")->set_active(false); }},
      {"the application paused", [](Aim& t) { t.e.set_paused(true); }},
      {"the hunt lost", [](Aim&) { game::SniperManager::GameEnd = true; }},
      {"the rifle put away", [](Aim& t) { t.rifle->SetActive(false); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    load();
    rifle->ZoomToggle();
    run(1);
    // Makes sure the zoom was really on; otherwise the checks after leaving would prove nothing.
    ASSERT_TRUE(manager->zooming);
    leave(*this);
    step();
    EXPECT_FALSE(rifle->Zooming);
    EXPECT_FALSE(manager->zooming);
    EXPECT_TRUE(gun_view().enabled());
    EXPECT_FLOAT_EQ(fov(), 60);
    // The pause and GameEnd are not part of the scene, so they are undone by hand before the next
    // way is tried.
    e.set_paused(false);
    game::SniperManager::GameEnd = false;
    e.reset_scene();
  }
}

TEST_F(Aim, BulletsFlyAlongTheViewShiftedByTheOffsetInThousandths) {
  struct Case {
    int spread;
    engine::Vec2 offset;
  };
  // A spread of 0 or of -4 adds no scatter, so the direction can be checked exactly. An offset of
  // (3, -2) adds (0.003, -0.002) to the forward vector before it is normalized.
  for (const Case& c : {Case{0, {0, 0}}, {0, {0, 5}}, {-4, {3, -2}}}) {
    SCOPED_TRACE(c.spread);
    load({{"Spread", c.spread}, {"Offset", {c.offset.x, c.offset.y}}});
    rifle->Shoot();
    engine::SceneObject* bullet = e.scene().find("TestBullet");
    ASSERT_NE(bullet, nullptr);
    const engine::Vec3 expected = glm::normalize(view().transform().forward() +
                                                 engine::Vec3(c.offset.x, c.offset.y, 0) * 0.001f);
    const engine::Vec3 got = bullet->transform().forward();
    EXPECT_NEAR(got.x, expected.x, 1e-6);
    EXPECT_NEAR(got.y, expected.y, 1e-6);
    EXPECT_NEAR(got.z, expected.z, 1e-6);
    // The bullet starts at the camera and not at the muzzle, so it flies along the line of sight.
    EXPECT_EQ(bullet->transform().position(), view().transform().position());
    e.reset_scene();
  }
}

TEST_F(Aim, TheOffsetKeysMoveTheAimByOneThousandthEach) {
  load();
  // Two of the keys are pressed twice and two once, which leaves each axis one step from zero.
  // Each key goes down for one frame and up for the next, so a repeat counts as a new press.
  for (auto key : {engine::KeyCode::X, engine::KeyCode::X, engine::KeyCode::Z, engine::KeyCode::V,
                   engine::KeyCode::C, engine::KeyCode::C}) {
    engine::input().feed(engine::KeyEvent{key, true});
    step();
    engine::input().feed(engine::KeyEvent{key, false});
    step();
  }
  EXPECT_EQ(rifle->Offset, engine::Vec2(-1, 1));
}

TEST_F(Aim, SoundsFollowSlowMotionButNeverBelowHalfPitch) {
  load();
  auto* source = rifle->object().get_component<engine::AudioSource>();
  // The pitch equals the time scale down to 0.5 and stays there: 0.2 gives 0.5, and so does a full
  // stop.
  for (auto [scale, pitch] : {std::pair{1.0, 1.0f}, {0.2, 0.5f}, {0.0, 0.5f}}) {
    e.time().time_scale = scale;
    step();
    EXPECT_FLOAT_EQ(source->pitch, pitch) << scale;
  }
}

TEST_F(Aim, AnAutomaticTargetIsShotInTheFrameItIsFoundABirdInTheNext) {
  aim_at_centre();
  // A mask has one bit for each layer: 1 << 8 matches the deer's layer 8, and 1 << 11 is 2048, the
  // layer mask the rig gives its ray firer.
  load({{"autoShootLayer", 1 << 8}, {"birdLayer", 1 << 11}, {"_AutoShoot", true}});
  rifle->_AutoShoot = true;
  engine::SceneObject& deer = box("Deer", "Shoot_Target", 8, {0, 1.6, 30});
  step();
  EXPECT_EQ(count_named("TestBullet"), 1u);
  EXPECT_EQ(log_count("Target foundDeer"), 1);
  EXPECT_EQ(log_count("Target found"), 0);
  // The deer stands at 30, in front of the crow's place at 40, so it is switched off before the
  // second half.
  deer.set_active(false);

  // Birds are shot with the toggle off too. The first frame only finds the crow and leaves the
  // count at 1; the next one fires.
  rifle->_AutoShoot = false;
  run(2);  // the bolt is worked meanwhile
  box("Crow", "Bird", 11, {0, 1.6, 40});
  step();
  EXPECT_EQ(count_named("TestBullet"), 1u);
  step();
  EXPECT_EQ(count_named("TestBullet"), 2u);
  EXPECT_EQ(log_count("Target foundCrow"), 1);
}

TEST_F(Aim, ABirdGoneBeforeItsShotIsNoTarget) {
  aim_at_centre();
  load({{"birdLayer", 1 << 11}});
  engine::SceneObject& crow = box("Crow", "Bird", 11, {0, 1.6, 40});
  step();
  // After one frame the crow is held as the pending target but not yet shot at, so removing it now
  // falls between the finding and the shot.
  ASSERT_EQ(rifle->pending_target(), &crow);
  e.scene().remove(crow);
  run(0.2);
  EXPECT_EQ(count_named("TestBullet"), 0u);
  EXPECT_EQ(log_count("Target foundCrow"), 0);
}

TEST_F(Aim, KeyITogglesAutomaticShootingOnlyWithTheClasssUpgrade) {
  load();
  auto press_i = [&] {
    engine::input().feed(engine::KeyEvent{engine::KeyCode::I, true});
    step();
    engine::input().feed(engine::KeyEvent{engine::KeyCode::I, false});
    step();
  };
  press_i();
  EXPECT_FALSE(rifle->_AutoShoot);
  game::mark_present(game::keys::Auto_Shoot2, "Sniper_2");  // the other rifle's
  press_i();
  EXPECT_FALSE(rifle->_AutoShoot);
  // The default rig is a sniperAuto rifle and goes by Auto_Shoot1. The key takes effect at the
  // next press, with no new load.
  game::mark_present(game::keys::Auto_Shoot1, "Sniper_1");
  press_i();
  EXPECT_TRUE(rifle->_AutoShoot);
}

TEST_F(Aim, PutAwayAndBackTheModelReturnsToRestWithOrWithoutTheSway) {
  for (bool look : {true, false}) {
    SCOPED_TRACE(look);
    load(engine::Json::object(), look);
    rifle->SetActive(false);
    rifle->SetActive(true);
    // Checked before any frame runs: with the look controller the model starts one unit low and
    // rises to rest within the three seconds, and without it the model is at rest at once.
    EXPECT_FLOAT_EQ(rifle->transform().local_position().y, look ? -1.0f : 0.0f);
    run(3);
    EXPECT_NEAR(rifle->transform().local_position().y, 0, 0.05);
    e.reset_scene();
  }
}

TEST_F(Aim, ARifleWithoutItsViewOrWithNoSingleAmmunitionClassIsALoadErrorNamingIt) {
  // The null stays because rifle_object fills only absent keys. The second case claims both
  // classes, and the third claims none, since naming one flag keeps the default from being added.
  const std::vector<std::pair<engine::Json, std::string>> cases = {
      {{{"NormalCamera", nullptr}}, "Sniper_Main.NormalCamera"},
      {{{"sniperAuto", true}, {"sniperSemi", true}}, "Sniper_Main.sniperAuto"},
      {{{"sniperAuto", false}}, "Sniper_Main.sniperAuto"},
  };
  for (const auto& [fields, field] : cases) {
    SCOPED_TRACE(fields.dump());
    try {
      engine::load_scene_json(e.scene(), rifles_test::rig_scene(fields), "rig");
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& err) {
      EXPECT_EQ(err.object(), "Player/View/Rifle");
      EXPECT_EQ(err.field(), field);
    }
    // Empties the scene after the failed load, so the next case starts from nothing.
    e.reset_scene();
  }
}

}  // namespace
