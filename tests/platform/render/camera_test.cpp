/*
 * Checks how a camera maps points between world, screen and overlay, which camera counts as the
 * main one, the draw order and the choice of rendering path. Each test adds its cameras through
 * add_camera(), one object apiece, so the order of the calls is the creation order that some tests
 * rely on. The pixel figures rest on a 1280 x 720 screen, centre (640, 360), except where a test
 * sets its own resolution. The default rendering path belongs to the application and not to a
 * camera, so the test that changes it also sets it back.
 */
#include "platform/render/camera.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"

namespace engine {
namespace {

struct CameraTest : ::testing::Test {
  // Must stay above s, which is initialised from it: members are built in the order they are
  // declared.
  Engine e;
  Scene& s = e.scene();
  Camera& add_camera(const char* name, const char* tag = "Untagged") {
    auto& o = s.create_object(name);
    o.set_tag(tag);
    return o.add_component<Camera>();
  }
};

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
  Camera& cam = add_camera("Cam");
  cam.transform().set_position({3, 2, -5});
  cam.transform().set_euler_angles({10, 35, 0});
  struct Case {
    Vec3 screen;
  } cases[] = {{{640, 360, 10}}, {{0, 0, 1}}, {{1280, 720, 250}}, {{100, 600, 0.5f}}};
  for (const auto& c : cases) {
    // z is the depth in front of the camera, here from 0.5 to 250. It has to be above zero, since
    // in a perspective view all pixels meet in one point at depth 0 and x and y could not be
    // recovered.
    const Vec3 world = cam.screen_to_world_point(c.screen);
    const Vec3 back = cam.world_to_screen_point(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2) << c.screen.x;
    EXPECT_NEAR(back.y, c.screen.y, 1e-2) << c.screen.y;
    EXPECT_NEAR(back.z, c.screen.z, 1e-3) << c.screen.z;
  }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndForwardIsTheCentre) {
  Camera& cam = add_camera("Cam");
  const Vec3 centre = cam.world_to_screen_point({0, 0, 10});
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  // Up in the world is up on the screen, right is right.
  EXPECT_GT(cam.world_to_screen_point({0, 1, 10}).y, 360);
  EXPECT_GT(cam.world_to_screen_point({1, 0, 10}).x, 640);
  // Something behind the camera has a negative depth.
  EXPECT_LT(cam.world_to_screen_point({0, 0, -10}).z, 0);
}

TEST_F(CameraTest, CamerasFollowTheScreensResolutionAndTheOverlayCountsFromTheTop) {
  Camera& cam = add_camera("Cam");
  screen().set_resolution(800, 600, false);
  const Vec3 centre = cam.world_to_screen_point({0, 0, 10});
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
  const Vec2 above = Vec2(cam.world_to_screen_point({0, 1, 10}));
  const Vec2 on_overlay = gui::screen_to_gui_point(above);
  // Only y is flipped, against the current height of 600, so the same flip leads back to the
  // screen point below.
  EXPECT_FLOAT_EQ(on_overlay.y, 600 - above.y);
  EXPECT_LT(on_overlay.y, 300);  // above the centre is nearer the overlay's top
  EXPECT_EQ(gui::gui_to_screen_point(on_overlay), above);
}

TEST_F(CameraTest, RayThroughAPixelHitsWhatShowsThere) {
  Camera& cam = add_camera("Cam");
  cam.transform().set_position({0, 1.7f, 0});
  cam.transform().set_euler_angles({0, 90, 0});  // looking along +X
  const Vec3 target{20, 3, 4};
  const Vec3 p = cam.world_to_screen_point(target);
  const Ray r = cam.screen_point_to_ray(Vec2(p));
  EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
  // Measured from the ray's own origin, which need not be the camera's position.
  const Vec3 to_target = glm::normalize(target - r.origin);
  // For unit vectors a dot product above 0.99999 means less than about 0.26 degrees apart.
  EXPECT_GT(glm::dot(r.direction, to_target), 0.99999f);
  // The centre ray is the camera's forward axis.
  const Ray centre = cam.screen_point_to_ray(Vec2(640, 360));
  EXPECT_GT(glm::dot(centre.direction, cam.transform().forward()), 0.99999f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  Camera& untagged = add_camera("Untagged");
  // An enabled camera without the tag is no fallback: the result is null, which callers have to
  // expect.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& off = add_camera("Off", "MainCamera");
  Camera& second = add_camera("Second", "MainCamera");
  Camera& third = add_camera("Third", "MainCamera");
  off.set_enabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.object().set_active(false);
  EXPECT_EQ(Camera::main(), &third);
  off.set_enabled(true);
  // Rank comes from creation and not from the moment of enabling, so the first camera takes the
  // role back as soon as it is on again.
  EXPECT_EQ(Camera::main(), &off);
  (void)untagged;
}

TEST_F(CameraTest, CamerasDrawByDepthThenCreationOrder) {
  Camera& gun = add_camera("Gun");
  // The gun camera is created first but draws last because of its higher depth; the two left at
  // the default depth keep their creation order.
  gun.depth = 1;
  Camera& view = add_camera("View");
  Camera& also = add_camera("Also");
  Camera& off = add_camera("Off");
  off.set_enabled(false);
  const auto order = Camera::all_in_draw_order(s);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &view);
  EXPECT_EQ(order[1], &also);
  EXPECT_EQ(order[2], &gun);
}

TEST_F(CameraTest, NarrowerFieldOfViewMagnifies) {
  Camera& cam = add_camera("Cam");
  const float wide = cam.world_to_screen_point({1, 0, 10}).x - 640;
  cam.fieldOfView = 10;
  const float narrow = cam.world_to_screen_point({1, 0, 10}).x - 640;
  // The offset from the centre grows with 1 / tan(half the angle). Going from 60 degrees to 10
  // gives tan 30° / tan 5°, about 6.6; the factor of 5 holds for starting angles above roughly 47
  // degrees.
  EXPECT_GT(narrow, wide * 5);
}

TEST_F(CameraTest, RenderingPathFollowsTheApplicationsDefaultUnlessSet) {
  Camera& cam = add_camera("Cam");
  EXPECT_EQ(cam.actual_rendering_path(), RenderingPath::Forward);
  EXPECT_TRUE(cam.lights_per_pixel());
  // The camera has no path of its own yet, so this change reaches it at once.
  set_default_rendering_path(RenderingPath::VertexLit);
  EXPECT_FALSE(cam.lights_per_pixel());
  // A path set on the camera wins over the application's default, which is still VertexLit here.
  cam.renderingPath = RenderingPath::DeferredShading;
  EXPECT_TRUE(cam.lights_per_pixel());
  set_default_rendering_path(RenderingPath::UsePlayerSettings);  // back to its own
  cam.renderingPath = RenderingPath::UsePlayerSettings;
  EXPECT_EQ(cam.actual_rendering_path(), RenderingPath::Forward);
  cam.renderingPath = RenderingPath::VertexLit;
  EXPECT_FALSE(cam.lights_per_pixel());
}

}  // namespace
}  // namespace engine
