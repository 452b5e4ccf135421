// The weapon cycle as a player meets it: cooldown, bolt, case, reload.
#include "rifle_fixture.hpp"
#include "rifles/loose_cases.hpp"

namespace {

using game::Sniper_Main;
using rifles_test::kFrame;
using rifles_test::Rig;

// Adds nothing to Rig; it only gives these tests a suite name of their own.
struct Cycle : Rig {};

TEST_F(Cycle, ABoltActionShotCoolsForPointEightSecondsThenTheBoltEjectsAt35AndIsReadyAt90) {
  load();
  magazine() = 5;
  rifle->Shoot();
  const double shot = now();
  ASSERT_EQ(rifle->gun_state(), Sniper_Main::kCooldown);
  // The shot empties the chamber, and only the bolt fills it again.
  EXPECT_EQ(rifle->AmmoIn, 0);
  EXPECT_EQ(count_named("TestBullet"), 1u);

  double bolt_at = -1, case_t = -1, ready_t = -1;
  int shots_while_busy = 0;
  // The callback runs after each frame and notes the first moment of each stage: the bolt's start
  // in seconds since the shot, the case and the ready state in the bolt clip's own time.
  run_until(
      [&] {
        const engine::AnimationState* bolt =
            rifle->object().get_component<engine::Animation>()->state("Bolt");
        const double t = bolt->normalized_time();
        if (rifle->gun_state() == Sniper_Main::kBolt && bolt_at < 0) bolt_at = now() - shot;
        if (rifle->case_out() && case_t < 0) case_t = t;
        if (rifle->gun_state() == Sniper_Main::kReady && bolt_at >= 0) {
          ready_t = t;
          return true;
        }
        // Holding the trigger throughout fires nothing in cooldown or bolt.
        const std::size_t before = count_named("TestBullet");
        rifle->Shoot();
        shots_while_busy += count_named("TestBullet") != before;
        return false;
      },
      5);
  EXPECT_EQ(shots_while_busy, 0);
  EXPECT_GE(bolt_at, 0.8);
  // State changes show only at frame ends, so the bolt may be seen up to two frames late; 1e-9
  // allows for rounding.
  EXPECT_LE(bolt_at, 0.8 + 2 * kFrame + 1e-9);
  EXPECT_GT(case_t, 0.35);
  EXPECT_LE(case_t, 0.35 + kFrame + 1e-9);
  EXPECT_EQ(count_named("TestShell"), 1u);
  EXPECT_GT(ready_t, 0.9);
  EXPECT_EQ(rifle->AmmoIn, 1);
  EXPECT_EQ(magazine(), 4);  // the bolt took one from the magazine
}

TEST_F(Cycle, FireRateAllowsOneShotPerWaitStrictlyLongerThanIt) {
  // 0.2 s is 12 frames and a shot needs a little more, so with the trigger held shots fall about
  // 13 frames apart: near frames 1, 14, 27, 40 and 53 of the 60.
  load({{"SemiAuto", true}, {"FireRate", 0.2}});
  magazine() = 30;
  int shots = 0;
  engine::input().set_virtual_button("Fire1", true);
  // Each shot takes its follow-up round from the magazine at once, so the fall from 30 is the
  // number of shots.
  run(1.0, [&] { shots = static_cast<int>(30 - magazine()); });
  engine::input().set_virtual_button("Fire1", false);
  // Each shot needs more than 0.2 s since the last: five in a second.
  EXPECT_EQ(shots, 5);
}

TEST_F(Cycle, ASemiAutomaticShotChambersTheNextRoundAtOnceAndAnEmptyMagazineLeavesTheChamberEmpty) {
  load({{"sniperAuto", false}, {"sniperSemi", true}, {"SemiAuto", true}});
  // This class draws on its own counter, Sniper_SemiBullet, and not on the one magazine() returns.
  int& semi = shop->Sniper_SemiBullet;
  semi = 5;
  rifle->Shoot();
  EXPECT_EQ(semi, 4);
  EXPECT_EQ(rifle->AmmoIn, 1);
  EXPECT_EQ(rifle->gun_state(), Sniper_Main::kReady);
  run(0.3);
  EXPECT_EQ(count_named("TestShell"), 1u);  // the case flew out, and stays
  const engine::Vec3 spawn = e.scene().find("Player/View/Rifle/ShellSpawn")->transform().position();
  EXPECT_GT(glm::distance(e.scene().find("TestShell")->transform().position(), spawn), 0.5f);

  // The round already in the chamber still fires, which makes the second bullet, but nothing
  // follows it in; the third pull therefore adds none.
  semi = 0;
  rifle->Shoot();
  EXPECT_EQ(rifle->AmmoIn, 0);
  run(0.3);
  rifle->Shoot();
  EXPECT_EQ(count_named("TestBullet"), 2u);  // the empty chamber fired nothing more
}

TEST_F(Cycle, TheLastRoundIsBoltedInThenItsShotAsksForAReloadThatAnEmptyReserveCannotStart) {
  load();
  // One round is in the chamber and one in the magazine. The first shot's bolt moves the last one
  // in, the second shot leaves nothing to chamber and asks for a reload, and the empty reserve
  // ends that request a frame later.
  magazine() = 1;
  reserve() = 0;
  rifle->Shoot();
  ASSERT_TRUE(run_until([&] { return rifle->AmmoIn == 1; }));
  EXPECT_EQ(rifle->gun_state(), Sniper_Main::kReady);
  EXPECT_EQ(magazine(), 0);
  rifle->Shoot();
  EXPECT_EQ(rifle->gun_state(), Sniper_Main::kReloadStart);
  step();
  EXPECT_EQ(rifle->gun_state(), Sniper_Main::kReady);
  run(2);
  rifle->Shoot();
  EXPECT_EQ(count_named("TestBullet"), 2u);
}

TEST_F(Cycle, AClickPressedAndLetGoBetweenTwoFramesStillFires) {
  load();
  // Both events arrive before the step, so the button is already up when the frame runs; the
  // trigger must go by the press and not by the held state.
  engine::input().feed(engine::MouseButtonEvent{0, true});
  engine::input().feed(engine::MouseButtonEvent{0, false});
  step();
  EXPECT_EQ(count_named("TestBullet"), 1u);
}

TEST_F(Cycle, AClickOnAnInterfaceButtonIsTheButtonsNotTheTriggers) {
  load();
  // The Pause button covers 0 to 100 on both axes from its corner, so (50, 50) falls on it and
  // (600, 400) on open view.
  engine::build_object(e.scene(),
                       {{"name", "Hud"},
                        {"components", {{{"type", "Canvas"}}, {{"type", "UiRect"}}}},
                        {"children",
                         {{{"name", "Pause"},
                           {"components",
                            {{{"type", "UiRect"},
                              {"anchorMin", {0, 0}},
                              {"anchorMax", {0, 0}},
                              {"pivot", {0, 0}},
                              {"sizeDelta", {100, 100}}},
                             {{"type", "Image"}},
                             {{"type", "Button"}}}}}}}},
                       nullptr, "hud");
  auto click_at = [&](engine::Vec2 at) {
    engine::input().feed(engine::MouseMoveEvent{at, {0, 0}});
    engine::input().feed(engine::MouseButtonEvent{0, true});
    step();
    engine::input().feed(engine::MouseButtonEvent{0, false});
    step();
  };
  click_at({50, 50});
  EXPECT_EQ(count_named("TestBullet"), 0u);
  click_at({600, 400});
  EXPECT_EQ(count_named("TestBullet"), 1u);
}

// The reserve before a reload, then the magazine and the reserve expected after it.
struct Transfer {
  int reserve, magazine_after, reserve_after;
};

TEST_F(Cycle, AReloadSetsTheMagazineFromTheReserveAndDropsWhatWasInIt) {
  // With 25 in reserve the magazine becomes 10, not 11: the round in it is lost. With 7 it takes
  // all 7, and with none the old round stays.
  for (const Transfer c : {Transfer{25, 10, 15}, {7, 7, 0}, {0, 1, 0}}) {
    SCOPED_TRACE(c.reserve);
    EXPECT_EQ(game::after_reload(10, c.reserve).reserve, c.reserve_after);
    load();
    magazine() = 1;
    rifle->AmmoIn = 1;
    reserve() = c.reserve;
    rifle->Reload();
    ASSERT_TRUE(run_until([&] { return rifle->gun_state() == Sniper_Main::kReady; }, 3));
    EXPECT_EQ(magazine(), c.magazine_after);
    EXPECT_EQ(reserve(), c.reserve_after);
    // With no reserve the reload never began, so the chamber kept its round.
    EXPECT_EQ(rifle->AmmoIn, c.reserve == 0 ? 1 : 0);
    e.reset_scene();
  }
}

TEST_F(Cycle, KeyRWithFourInTheMagazineLosesThemAndTheBoltChambersOneOfTheNewTen) {
  load();
  magazine() = 4;
  reserve() = 30;
  engine::input().feed(engine::KeyEvent{engine::KeyCode::R, true});
  step();
  engine::input().feed(engine::KeyEvent{engine::KeyCode::R, false});
  EXPECT_EQ(rifle->AmmoIn, 0);
  // The reload ends before the bolt starts, so the full magazine of 10 can be seen first. The
  // reserve falls from 30 to 20 because the four old rounds are not credited.
  ASSERT_TRUE(run_until([&] { return reserve() == 20; }, 3));
  EXPECT_EQ(magazine(), 10);
  ASSERT_TRUE(run_until([&] { return rifle->AmmoIn == 1; }, 3));
  EXPECT_EQ(magazine(), 9);
}

TEST_F(Cycle, WithoutBoltOrReloadClipsTheRifleStillChambersAndAReloadMovesNothing) {
  // Clip names that the rifle's Animation lacks stand for a model without these animations.
  // Chambering still works, but a reload leaves the chamber, magazine and reserve as they were.
  load({{"BoltPose", "NoSuchBolt"}, {"ReloadPose", "NoSuchReload"}});
  magazine() = 3;
  reserve() = 30;
  rifle->Shoot();
  run(1);  // cooldown, then the bolt at once
  EXPECT_EQ(rifle->AmmoIn, 1);
  EXPECT_EQ(magazine(), 2);
  rifle->Reload();
  run(0.5);
  EXPECT_EQ(rifle->AmmoIn, 1);
  EXPECT_EQ(magazine(), 2);
  EXPECT_EQ(reserve(), 30);
}

TEST_F(Cycle, ARoutineCutOffBySwitchingTheRifleOffLeavesNoFlashUpAndTheCycleGoesOn) {
  load();
  magazine() = 5;
  rifle->Shoot();
  engine::SceneObject* flash = e.scene().find("Player/View/Rifle/Muzzle");
  EXPECT_TRUE(flash->active_self());
  // Switching the rifle off in mid-shot must put the flash down at once, and switching it on must
  // not bring it back. The bolt then still has to chamber a round.
  rifle->object().set_active(false);
  EXPECT_FALSE(flash->active_self());
  rifle->object().set_active(true);
  EXPECT_FALSE(flash->active_self());
  ASSERT_TRUE(run_until([&] { return rifle->AmmoIn == 1; }, 4));
  run(0.3);
  rifle->Shoot();
  EXPECT_EQ(count_named("TestBullet"), 2u);
}

}  // namespace

namespace {

TEST(LooseCases, PastTheCapTheOldestCaseGoesFirst) {
  engine::Engine e;
  game::LooseCases& cases = game::LooseCases::of(e.scene());
  std::vector<engine::SceneObject*> made;
  // The loop runs to kMaxCases inclusive and so adds one case too many for the cap; only the first
  // is marked for removal, and the count stays at the cap.
  for (int i = 0; i <= game::LooseCases::kMaxCases; ++i) {
    made.push_back(&e.scene().create_object("Case"));
    cases.add(*made.back());
  }
  EXPECT_TRUE(made.front()->marked_for_removal());
  EXPECT_FALSE(made[1]->marked_for_removal());
  EXPECT_EQ(cases.count(), game::LooseCases::kMaxCases);
}

}  // namespace
