/*
 * Checks ray, sphere and overlap queries against shapes whose answers can be worked out by hand.
 * Many rays start at the origin and run along +z, so a box centred at z is met at z minus half its
 * depth. A new collider can be queried at once, and so can the effect of switching one off or on,
 * but moving, scaling or relayering a live one is followed by a step before the query. The
 * physics:: functions are called without naming a world, while top_at() and some overlaps are
 * asked of the fixture's world directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.hpp"
#include "platform/core/layers.hpp"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

using Queries = PhysicsScene;

TEST_F(Queries, RayReportsPointNormalDistanceColliderAndObject) {
  auto& wall = box("Wall", {0, 0, 10}, {4, 4, 2});
  auto hit = physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  // The box is 2 m deep around z = 10, so its near face is at 9. The ray limited to 8.5 below
  // stops short of it.
  EXPECT_NEAR(hit->distance, 9, 1e-3);
  EXPECT_NEAR(hit->point.z, 9, 1e-3);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3);
  EXPECT_EQ(hit->object, &wall);
  EXPECT_EQ(hit->collider, wall.get_component<BoxCollider>());
  EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, 1}, 8.5f));  // out of reach
  EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(Queries, MasksSelectLayersAndDefaultRaysSkipIgnoreRaycast) {
  // One box per layer, stacked along the ray: 0 nearest, then 1, 2, 3.
  for (int layer = 0; layer < 4; ++layer)
    box("L" + std::to_string(layer), {0, 0, 5.0f + layer * 5}, {1, 1, 1}, layer);
  struct Case {
    LayerMask mask;
    const char* first;
  };
  const Case cases[] = {
      {10, "L1"},  // mask value 10 is layers 1 and 3
      {Layers::bit(3), "L3"},
      {Layers::instance().mask("Ignore Raycast"), "L2"},
      {Layers::kDefaultRaycastLayers & ~Layers::bit(0) & ~Layers::bit(1), "L3"},
  };
  for (const Case& c : cases) {
    // A mask passed in replaces the default one, which is why the case that names only layer 2
    // finds the box that default rays pass through.
    auto hit = physics::raycast({0, 0, 0}, {0, 0, 1}, kInfiniteDistance, c.mask);
    ASSERT_TRUE(hit) << c.mask;
    EXPECT_EQ(hit->object->name(), c.first) << c.mask;
  }
  auto all = physics::raycast_all({0, 0, 0}, {0, 0, 1});
  std::vector<std::string> names;
  for (auto& h : all) names.push_back(h.object->name());
  // Hits come nearest first. L2 stands between L1 and L3 on the ray, but the default mask leaves
  // its layer out.
  EXPECT_EQ(names, (std::vector<std::string>{"L0", "L1", "L3"}));
  EXPECT_TRUE(physics::overlap_sphere({0, 0, 15}, 1, 10).empty());  // layer 2 only there
  EXPECT_EQ(physics::overlap_sphere({0, 0, 20}, 1, 10).size(), 1u);
}

TEST_F(Queries, LayerTableNamesTheBuiltInLayersAndMasksNamedOnes) {
  Layers& l = Layers::instance();
  EXPECT_EQ(l.layer("Default"), 0);
  EXPECT_EQ(l.layer("Ignore Raycast"), 2);
  EXPECT_EQ(l.layer("No Such Layer"), -1);
  l.set_name(30, "Test Shot");  // a game names its own
  // A name without a layer adds nothing to the mask and does not disturb the other names, so the
  // complement clears bits 2 and 30 and keeps bit 0.
  const LayerMask shot = ~l.mask("Ignore Raycast", "Test Shot", "No Such Layer");
  EXPECT_FALSE(shot & Layers::bit(30));
  EXPECT_FALSE(shot & Layers::bit(2));
  EXPECT_TRUE(shot & Layers::bit(0));
  // The layer table is one instance shared by all tests in the process, so the name given above is
  // taken back.
  l.set_name(30, "");
}

TEST_F(Queries, TriggersAreHitUnlessTheQueryIgnoresThem) {
  auto& volume = box("Volume", {0, 0, 5}, {2, 2, 2});
  volume.get_component<BoxCollider>()->is_trigger = true;
  volume.get_component<BoxCollider>()->set_size({2, 2, 2});  // re-registers as a trigger
  box("Wall", {0, 0, 10});
  // The volume's near face is at 4 and the wall's at 9.5: by default a trigger stops a ray as a
  // solid does.
  EXPECT_EQ(physics::raycast({0, 0, 0}, {0, 0, 1})->object, &volume);
  auto solid = physics::raycast({0, 0, 0}, {0, 0, 1}, kInfiniteDistance,
                                Layers::kDefaultRaycastLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->object->name(), "Wall");
}

TEST_F(Queries, RemovedDisabledOrSwitchedOffCollidersAreFoundByNoQuery) {
  enum class Gone { Removed, ColliderDisabled, ObjectOff, ComponentRemoved };
  for (Gone how :
       {Gone::Removed, Gone::ColliderDisabled, Gone::ObjectOff, Gone::ComponentRemoved}) {
    auto& target = box("Target", {0, 0, 5}, {2, 2, 2});
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}));
    switch (how) {
      case Gone::Removed:
        s.remove(target);
        break;
      case Gone::ColliderDisabled:
        target.get_component<BoxCollider>()->set_enabled(false);
        break;
      case Gone::ObjectOff:
        target.set_active(false);
        break;
      case Gone::ComponentRemoved:
        s.remove(*target.get_component<BoxCollider>());
        break;
    }
    // Removing just the component is checked after a step, while the other three ways must hide
    // the collider from the queries at once.
    if (how == Gone::ComponentRemoved) e.step(physics_test::kFrame);
    EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, 1})) << int(how);
    EXPECT_TRUE(physics::raycast_all({0, 0, 0}, {0, 0, 1}).empty()) << int(how);
    EXPECT_FALSE(physics::sphere_cast({0, 0, 0}, 0.5f, {0, 0, 1})) << int(how);
    EXPECT_TRUE(physics::overlap_sphere({0, 0, 5}, 1).empty()) << int(how);
    s.remove(target);
    e.step(physics_test::kFrame);
  }
  // Four targets have come and gone, each in its own way, and none may leave a binding behind in
  // the world.
  EXPECT_EQ(world.binding_count(), 0);
}

TEST_F(Queries, SwitchedBackOnColliderIsFoundAgainWhereItsObjectIsNow) {
  auto& target = box("Target", {0, 0, 5}, {2, 2, 2});
  target.set_active(false);
  target.transform().set_position({0, 0, 20});
  // No step runs between the move and the ray, so switching on must itself read the object's
  // present position. A pose kept from before would give a hit at 4 instead of 19.
  target.set_active(true);
  auto hit = physics::raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 19, 1e-3);
}

TEST_F(Queries, CollidersFollowTheirObjectsAndCarryTheirLayer) {
  auto& mover = box("Mover", {0, 0, 5});
  mover.transform().set_position({3, 0, 5});
  e.step(physics_test::kFrame);
  EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(physics::raycast({3, 0, 0}, {0, 0, 1}));
  // The layer is taken up by the step as the position is: the same ray that has just hit the box
  // passes through it afterwards.
  mover.set_layer(Layers::kIgnoreRaycast);
  e.step(physics_test::kFrame);
  EXPECT_FALSE(physics::raycast({3, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, SphereCastAndOverlapSeeShapesByTheirSize) {
  box("Box", {0, 0, 10}, {1, 1, 1});
  auto& ball = s.create_object("Ball");
  ball.transform().set_position({3, 0, 10});
  ball.add_component<SphereCollider>().set_radius(1);
  // A ray 0.3 m over the box misses it; a 0.5 m sphere meets its top front edge.
  EXPECT_FALSE(physics::raycast({0, 0.8f, 0}, {0, 0, 1}));
  auto hit = physics::sphere_cast({0, 0.8f, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Box");
  // The distance is how far the sphere's centre travels. The box's edge is at y = 0.5, z = 9.5 and
  // the centre passes 0.3 above it, so contact comes sqrt(0.5² - 0.3²) = 0.4 before the edge, at
  // 9.1.
  EXPECT_NEAR(hit->distance, 9.1f, 0.05f);
  // The ball's top is at y = 1. This probe reaches down to 0.9 and touches it; the one at 1.5
  // reaches only 1.3.
  auto near_ball = physics::overlap_sphere({3, 1.1f, 10}, 0.2f);
  ASSERT_EQ(near_ball.size(), 1u);
  EXPECT_EQ(&near_ball[0]->object(), &ball);
  EXPECT_TRUE(physics::overlap_sphere({3, 1.5f, 10}, 0.2f).empty());
}

TEST_F(Queries, CapsulesAndMeshesAreHitWhereTheirScaledShapesAre) {
  auto& log = s.create_object("Log");  // 4 m long along x
  log.transform().set_position({0, 0, 10});
  auto& capsule = log.add_component<CapsuleCollider>();
  capsule.direction = 0;
  capsule.height = 4;
  // Height and direction were written as plain fields, so the collider is switched off and on to
  // build its shape from them.
  capsule.set_enabled(false);
  capsule.set_enabled(true);
  auto& panel = s.create_object("Panel");  // a 2 m square facing the rays, scaled to 4 m
  panel.transform().set_position({10, 0, 10});
  panel.transform().set_local_scale({2, 2, 2});
  panel.add_component<MeshCollider>().set_mesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
                                               {0, 1, 2, 0, 2, 3});
  e.step(physics_test::kFrame);
  struct Case {
    float x;
    const char* hit;
    float distance;
  };
  // The log's height includes its round ends, so it stops at x = 2 and a ray at 2.3 misses; at 1.2
  // its side is met at 10 - 0.5. The scaled panel spans x from 8 to 12: without the scale it would
  // end at 11 and the ray at 11.5 would miss.
  for (const Case& c : {Case{1.2f, "Log", 9.5f}, Case{2.3f, nullptr, 0}, Case{11.5f, "Panel", 10},
                        Case{12.5f, nullptr, 0}}) {
    auto hit = physics::raycast({c.x, 0, 0}, {0, 0, 1});
    ASSERT_EQ(bool(hit), c.hit != nullptr) << c.x;
    if (!hit) continue;
    EXPECT_EQ(hit->object->name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.x;
  }
}

TEST_F(Queries, BoundsCoverTheShapeInWorldSpace) {
  auto& o = box("Box", {1, 2, 3}, {2, 4, 6});
  o.transform().set_local_scale({2, 1, 1});
  e.step(physics_test::kFrame);
  Bounds b = o.get_component<BoxCollider>()->bounds();
  EXPECT_NEAR(b.center().x, 1, 1e-3);
  EXPECT_NEAR(b.size().x, 4, 1e-3);
  EXPECT_NEAR(b.size().y, 4, 1e-3);
  EXPECT_NEAR(b.size().z, 6, 1e-3);
  o.set_active(false);
  // A switched-off collider reports bounds of exactly zero size, not the last ones it had.
  EXPECT_EQ(o.get_component<BoxCollider>()->bounds().size(), Vec3(0));
}

}  // namespace

namespace {

// Colliders are reread only when a transform on their chain was written, so
// every kind of write must be seen: the parent's, a reparenting, a scale.
// A moved collider's box in the broadphase is roomier than its shape, so that
// small moves leave it be; every query must still see the shape where it is.
TEST_F(Queries, ACollidersSmallMovesAreSeenByEveryQuery) {
  auto& mover = box("Mover", {0, 0, 5});
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    const float x = 0.3f * float(i);
    mover.transform().set_position({x, 0, 5});
    e.step(physics_test::kFrame);
    // The box reaches 0.5 either side of x, so the rays pass 5 cm inside its edge and 5 cm
    // outside. An answer taken from the roomier box, or from a place one 0.3 m move behind, would
    // fail one of them.
    EXPECT_TRUE(physics::raycast({x + 0.45f, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(physics::raycast({x - 0.55f, 0, 0}, {0, 0, 1}));  // where its edge was
    EXPECT_FALSE(physics::raycast({x + 0.55f, 0, 0}, {0, 0, 1}));
    // This probe comes no nearer than x + 0.75, a quarter metre off the shape, while the next one
    // reaches x + 0.45 and overlaps it.
    EXPECT_EQ(world.overlap_sphere({x + 0.9f, 0, 5}, 0.15f).size(), 0u);
    EXPECT_EQ(world.overlap_sphere({x + 0.6f, 0, 5}, 0.15f).size(), 1u);
    EXPECT_EQ(world.top_at(x - 0.6f, 5), -kInfiniteDistance);
    // top_at() gives a bound and not the surface: the box's top is at 0.5 and the answer lies
    // about 0.11 above it. Beside the shape, 0.1 m past its edge, it still has to report nothing.
    EXPECT_NEAR(world.top_at(x - 0.4f, 5), 0.61f, 0.02f);
  }
}

TEST_F(Queries, AColliderFollowsEveryWayItsWorldPoseCanChange) {
  auto& rig = s.create_object("Rig");
  auto& wall = box("Wall", {0, 0, 10}, {4, 4, 2});
  wall.set_parent(&rig);
  auto& stand = s.create_object("Stand");
  stand.transform().set_position({0, 0, 30});
  struct Case {
    const char* move;
    std::function<void()> apply;
    // Distance at which the ray must meet the wall; a negative value means that the ray must not
    // hit the wall.
    float distance;
  };
  // The cases run in order on the same wall and each starts from the pose the one before left, so
  // moving or dropping one changes the distances after it.
  const std::vector<Case> cases = {
      {"nothing", [] {}, 9},
      {"parent moved",
       [&] {
         rig.transform().set_position({0, 0, 5});
       },
       14},
      {"parent turned",
       [&] {
         // The parent stands at z = 5 and the wall 10 in front of it; half a turn puts the wall at
         // 5 - 10 = -5, behind the ray's start.
         rig.transform().set_local_euler_angles({0, 180, 0});
       },
       -1},
      {"parent turned back",
       [&] {
         rig.transform().set_local_euler_angles({0, 0, 0});
       },
       14},
      {"reparented, keeping its place", [&] { wall.set_parent(&stand); }, 14},
      {"moved with its new parent",
       [&] {
         // The wall kept its place at z = 15 when it changed parents, so the stand's 10 m takes it
         // to 25 and its near face to 24.
         stand.transform().set_position({0, 0, 40});
       },
       24},
      // Its local z is -15 under the stand: as a root it stands behind the ray.
      {"unparented, keeping its local pose", [&] { wall.set_parent(nullptr, false); }, -1},
      {"placed as a root",
       [&] {
         wall.transform().set_position({0, 0, 20});
       },
       19},
      {"scaled",
       [&] {
         // Three times the depth of 2 is 6, so the near face comes forward to 20 - 3 = 17.
         wall.transform().set_local_scale({1, 1, 3});
       },
       17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    c.apply();
    e.step(physics_test::kFrame);
    auto hit = physics::raycast({0, 0, 0}, {0, 0, 1});
    if (c.distance < 0) {
      EXPECT_FALSE(hit && hit->object == &wall);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    }
  }
}

}  // namespace
