/*
 * Checks that an orbit camera keeps its distance from a pivot above its target, faces it, and
 * circles at a set speed. SetTarget() places the camera at once; after that each engine step moves
 * it along with the target. The fixture works out the pivot from the current positions, so the
 * same checks hold after the target has moved.
 */
#include "platform/kits/orbit_camera.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Orbit : ::testing::Test {
  Engine e;
  SceneObject& target = e.scene().create_object("Target");
  SceneObject& cam = e.scene().create_object("Camera");
  OrbitCamera& orbit = cam.add_component<OrbitCamera>();

  Vec3 pivot() const { return target.transform().position() + orbit.pivotOffset; }
  // How far the camera's forward axis is off the direction to the pivot.
  float aim_error() const {
    // The gap between two unit vectors is close to the angle between them in radians when that
    // angle is small.
    const Vec3 to = glm::normalize(pivot() - cam.transform().position());
    return glm::length(cam.transform().forward() - to);
  }
};

TEST_F(Orbit, PlacesItselfAtItsDistanceLookingAtTheTargetAndFollowsIt) {
  target.transform().set_position({10, 2, -5});
  orbit.SetTarget(&target);
  // No step has run yet, so SetTarget() itself must have placed the camera.
  EXPECT_NEAR(glm::distance(cam.transform().position(), pivot()), orbit.distance, 1e-4);
  EXPECT_LT(aim_error(), 1e-4);
  EXPECT_GT(cam.transform().position().y, pivot().y) << "a positive pitch looks down";
  EXPECT_LT(cam.transform().position().z, pivot().z) << "yaw 0 stands behind along -Z";

  target.transform().set_position({-3, 0, 8});
  e.step(kFrame);
  EXPECT_NEAR(glm::distance(cam.transform().position(), pivot()), orbit.distance, 1e-4);
  EXPECT_LT(aim_error(), 1e-4);
}

TEST_F(Orbit, CirclesAtItsSpeedAndStaysPutOnceTheTargetIsGone) {
  orbit.orbitSpeed = 90;
  orbit.SetTarget(&target);
  for (int i = 0; i < 60; ++i) e.step(kFrame);
  // 60 frames of 1/60 s at 90 degrees a second, starting from yaw 0.
  EXPECT_NEAR(orbit.yaw, 90, 1e-2);
  EXPECT_LT(aim_error(), 1e-4);

  e.scene().remove(target);
  e.step(kFrame);  // gone at the end of this frame
  // Taken after the frame in which the target goes, since the camera may still follow it during
  // that one.
  const Vec3 before = cam.transform().position();
  e.step(kFrame);
  EXPECT_FALSE(orbit.target);
  EXPECT_EQ(cam.transform().position(), before);
}

}  // namespace
