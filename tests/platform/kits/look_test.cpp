/*
 * Drives a LookController through virtual mouse axes and reads back its angles frame by frame.
 * Mouse input turns and tilts, while kicks, roll and scope sway are offsets that come on top and
 * fade or vary with time. RecoilCamera is tested alone and then on the same object as the
 * controller, where its "dorecoil" message turns into a look kick.
 */
#include "platform/kits/look_controller.hpp"

#include "kits_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/recoil_camera.hpp"

namespace engine {
namespace {

struct LookTest : kits_test::Range {
  SceneObject& rig = s.create_object("Rig");
  SceneObject& view = s.create_object("View", &rig);
  LookController& look = view.add_component<LookController>();
  LookTest() { look.body = &rig; }
  // The axes hold their values until set again, so one call acts on every later frame and turn(0,
  // 0) is needed to stop.
  void turn(float x, float y) {
    input().set_virtual_axis("Mouse X", x);
    input().set_virtual_axis("Mouse Y", y);
  }
};

TEST_F(LookTest, TheMouseTurnsTheRigAndTiltsTheViewWithinThePitchLimits) {
  turn(5, 0);
  run(kits_test::kFrame);
  EXPECT_NEAR(look.yaw(), 10, 1e-3);  // 5 units x 2 degrees
  EXPECT_NEAR(look.look_delta().y, 10, 1e-3);
  look.sensitivityXMult = 0.16f;
  run(kits_test::kFrame);
  // The multiplier scales the second frame only: 10 + 5 x 2 x 0.16 = 11.6.
  EXPECT_NEAR(look.yaw(), 11.6f, 1e-3);
  turn(0, -100);  // far down
  run(1);
  EXPECT_EQ(look.pitch(), look.maxPitch);
  turn(0, 0);
  // The delta belongs to the latest frame, so one still frame has to pass before it reads zero.
  run(kits_test::kFrame);
  EXPECT_EQ(look.look_delta(), Vec2(0));
}

TEST_F(LookTest, AKickLiftsTheViewAndARollTwistsItAndBothSettle) {
  turn(0, 0);
  run(kits_test::kFrame);
  look.kick(10);
  look.set_roll_offset({0, 0, 20});
  run(kits_test::kFrame);
  EXPECT_GT(look.kick_offset(), 1);
  EXPECT_GT(view.transform().forward().y, 0);  // looking up
  EXPECT_GT(look.roll_offset().z, 10);
  run(2);
  EXPECT_LT(look.kick_offset(), 0.01f);
  EXPECT_LT(look.roll_offset().z, 0.01f);
}

TEST_F(LookTest, TheScopeSwaysOnlyWithNoiseOnAndHoldingBreathSteadiesIt) {
  turn(0, 0);
  run(1);
  EXPECT_EQ(look.sway(), Vec2(0));
  look.scopeNoise = true;
  float loose = 0, held = 0;
  for (int i = 0; i < 100; ++i) {
    run(kits_test::kFrame);
    // Sway moves about, so its peak over two seconds is compared, not a single reading that might
    // fall near zero.
    loose = std::max(loose, glm::length(look.sway()));
  }
  for (int i = 0; i < 100; ++i) {
    // Renewed before each frame. The peak includes the first of them, so the steadying has to act
    // without delay.
    look.hold_breath(0.2f);
    run(kits_test::kFrame);
    held = std::max(held, glm::length(look.sway()));
  }
  EXPECT_GT(loose, 0.2f);
  EXPECT_LT(held, loose * 0.3f);
}

TEST(RecoilCamera, DorecoilTipsTheCameraUpInProportionAndItSettlesBack) {
  Engine e;
  auto& cam = e.scene().create_object("Recoil").add_component<RecoilCamera>();
  e.step(1.0 / 60);
  cam.object().send_message("dorecoil", Arg(10.0));
  // Read before any frame passes, so nothing has settled yet and a second message must exactly
  // double it.
  const float ten = cam.offset();
  cam.object().send_message("dorecoil", Arg(10.0));
  EXPECT_NEAR(cam.offset(), 2 * ten, 1e-4);
  EXPECT_NEAR(ten, 10 * cam.degreesPerUnit, 1e-4);
  e.step(1.0 / 60);
  EXPECT_GT(cam.transform().forward().y, 0);
  for (int i = 0; i < 180; ++i) e.step(1.0 / 60);
  EXPECT_LT(cam.offset(), 0.01f);
}

TEST_F(LookTest, DorecoilOnTheViewItselfBecomesALookKick) {
  auto& recoil = view.add_component<RecoilCamera>();
  turn(0, 0);
  run(kits_test::kFrame);
  view.send_message("dorecoil", Arg(10.0));
  // Also read before a frame runs, while the kick is still whole.
  EXPECT_NEAR(look.kick_offset(), 10 * recoil.degreesPerUnit, 1e-4);
  run(kits_test::kFrame);
  EXPECT_GT(view.transform().forward().y, 0);
}

}  // namespace
}  // namespace engine
