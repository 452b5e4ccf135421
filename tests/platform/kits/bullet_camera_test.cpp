/*
 * Checks when the bullet camera takes over a shot and that it gives back what it changed. A bullet
 * on course for a tagged target makes the camera follow, switch itself on and slow the clock; when
 * the shot ends, the camera goes off and the earlier time scale returns. Shots at other things
 * must leave the clock untouched.
 */
#include "platform/kits/bullet_camera.hpp"

#include "kits_fixture.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"
#include "platform/render/camera.hpp"

namespace engine {
namespace {

struct BulletCameraTest : kits_test::Range {
  BulletCamera* cam = nullptr;
  SceneObject* animal = nullptr;
  BulletCameraTest() {
    auto& o = s.create_object("BulletCamera");
    o.add_component<Camera>();
    cam = &o.add_component<BulletCamera>();
    cam->targetTag = "Enemy";
    animal = &s.create_object("Animal");
    animal->set_tag("Enemy");
    // The receiver sits on a child while the tag is on its parent, so the camera has to get from
    // the part in the line of fire to the tagged object. The rock has a receiver but no tag.
    box("Body", {0, 0, 200}, {2, 2, 2}, animal).add_component<BulletHitReceiver>();
    box("Rock", {10, 0, 200}, {2, 2, 2}).add_component<BulletHitReceiver>();
    e.time().time_scale = 0.8;  // whatever it was is what comes back
  }
  // No position is set, so shots start at the origin, about 199 m from the front of the body.
  Bullet& shoot(Vec3 direction) {
    auto& o = s.create_object("Bullet");
    o.transform().set_forward(direction);
    return o.add_component<Bullet>();
  }
};

TEST_F(BulletCameraTest, FollowsAShotAtAnAnimalSlowlyAndGivesTheTimeScaleBack) {
  enum class Ending { Hits, BulletRemoved, TargetRemoved, CameraOff };
  for (Ending ending :
       {Ending::Hits, Ending::BulletRemoved, Ending::TargetRemoved, Ending::CameraOff}) {
    Bullet& b = shoot({0, 0, 1});
    run(kits_test::kFrame);
    ASSERT_TRUE(cam->following()) << int(ending);
    EXPECT_FLOAT_EQ(float(e.time().time_scale), cam->slowTimeScale);
    EXPECT_TRUE(cam->object().get_component<Camera>()->enabled());
    if (ending == Ending::BulletRemoved) s.remove(b.object());
    if (ending == Ending::TargetRemoved) s.remove(*animal);
    if (ending == Ending::CameraOff) cam->object().set_active(false);
    run(8);
    EXPECT_FALSE(cam->following()) << int(ending);
    EXPECT_DOUBLE_EQ(e.time().time_scale, 0.8) << int(ending);
    EXPECT_FALSE(cam->object().get_component<Camera>()->enabled());
    cam->object().set_active(true);
    if (ending == Ending::TargetRemoved) break;
  }
}

TEST_F(BulletCameraTest, LeavesShotsAtScenerySkyAndCloseTargetsAlone) {
  shoot(glm::normalize(Vec3(10, 0, 200)));  // the rock
  shoot({0, 1, 0});                         // the sky
  run(kits_test::kFrame);
  EXPECT_FALSE(cam->following());
  // The body is nearer than 500 m, so the shot that was followed in the other test is now left
  // alone.
  cam->minDistance = 500;
  shoot({0, 0, 1});
  run(kits_test::kFrame);
  EXPECT_FALSE(cam->following());
  EXPECT_DOUBLE_EQ(e.time().time_scale, 0.8);
}

}  // namespace
}  // namespace engine
