/*
 * Checks which contacts the physics step reports to components and how forces move bodies.
 * ContactLog counts the callbacks its object receives and remembers the other side; a test
 * attaches it, moves objects or lets bodies fall, and steps the engine, which is when contacts are
 * reported. Fields written on a component that is already attached are followed by a call that
 * makes them count: set_size(), apply_settings() or switching the collider off and on.
 */
#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/terrain_data.hpp"

using namespace engine;
using physics_test::kFrame;
using physics_test::PhysicsScene;

namespace {

struct ContactLog : Component {
  ENGINE_COMPONENT(ContactLog)
 public:
  int entered = 0, exited = 0, collided = 0;
  // The component passed to the latest enter callback, null before the first. An exit leaves it as
  // it was, and it owns nothing, so read it only while the other component still exists.
  Component* last = nullptr;
  void on_trigger_enter(Component& other) override {
    ++entered;
    last = &other;
  }
  void on_trigger_exit(Component&) override { ++exited; }
  void on_collision_enter(Component& other) override {
    ++collided;
    last = &other;
  }
};

using Contacts = PhysicsScene;

TEST_F(Contacts, TriggerIsEnteredOnceAndLeftOnceByBothSides) {
  auto& volume = s.create_object("Volume");
  auto& vc = volume.add_component<BoxCollider>();
  vc.is_trigger = true;
  vc.set_size({4, 4, 4});
  auto& vlog = volume.add_component<ContactLog>();
  auto& walker = box("Walker", {-6, 0, 0});
  auto& wlog = walker.add_component<ContactLog>();
  // The volume spans x from -2 to 2 and the walker is 1 m wide, so they touch from about -2.5 to
  // 2.5, steps 35 to 85. Step 60 stands at x = 0, well inside, where the enter has come and the
  // exit has not.
  for (int i = 0; i <= 120; ++i) {  // walks 12 m through the 4 m volume
    walker.transform().set_position({-6 + i * 0.1f, 0, 0});
    e.step(kFrame);
    if (i == 60) {
      EXPECT_EQ(vlog.entered, 1);
      EXPECT_EQ(wlog.entered, 1);
      EXPECT_EQ(vlog.exited, 0);
      EXPECT_EQ(vlog.last, walker.get_component<BoxCollider>());
      EXPECT_EQ(wlog.last, &vc);
    }
  }
  EXPECT_EQ(vlog.entered, 1);
  EXPECT_EQ(vlog.exited, 1);
  EXPECT_EQ(wlog.exited, 1);
}

TEST_F(Contacts, SwitchedOffTriggerReportsNothingAndSwitchedOnEntersAgain) {
  auto& volume = s.create_object("Volume");
  auto& vc = volume.add_component<BoxCollider>();
  vc.is_trigger = true;
  vc.set_size({4, 4, 4});
  auto& log = volume.add_component<ContactLog>();
  box("Inside", {0, 0, 0});
  e.step(kFrame);
  EXPECT_EQ(log.entered, 1);
  volume.set_active(false);
  e.step(kFrame);
  volume.set_active(true);
  e.step(kFrame);
  EXPECT_EQ(log.entered, 2);
  // Switching the volume off drops the pair without an exit callback, and switching it on counts
  // as a new enter. A listener that pairs enters with exits is therefore left one ahead here.
  EXPECT_EQ(log.exited, 0);
}

// Each pair is found by the step that follows the move, however the two came together.
TEST_F(Contacts, ATouchIsReportedByTheStepThatBringsTheTwoTogether) {
  struct Case {
    const char* what;
    bool trigger;  // the still one is a trigger volume, else a body
    bool move_still_one;
  };
  const Case cases[] = {
      {"a collider jumps into a trigger", true, false},
      {"a trigger jumps onto a collider", true, true},
      {"a collider jumps onto a body", false, false},
      {"a body is moved onto a collider", false, true},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case plays 20 m further along x, clear of the spot used before it.
    x += 20;
    auto& still = box("Still", {x, 0, 0}, {2, 2, 2});
    if (c.trigger) {
      still.get_component<BoxCollider>()->is_trigger = true;
      // is_trigger is a plain field; switching the collider off and on registers it again with the
      // new value.
      still.get_component<BoxCollider>()->set_enabled(false);
      still.get_component<BoxCollider>()->set_enabled(true);
    } else {
      auto& body = still.add_component<Rigidbody>();
      // Without gravity the body stays where it was placed, so the only thing that brings the two
      // together is the move below.
      body.use_gravity = false;
      body.apply_settings();
    }
    auto& log = still.add_component<ContactLog>();
    auto& mover = box("Mover", {x, 0, 8});
    e.step(kFrame);
    (c.move_still_one ? still : mover)
        .transform()
        .set_position(c.move_still_one ? Vec3(x, 0, 8) : Vec3(x, 0, 0));
    // Writing a transform reports nothing by itself; the callback comes from inside the next step.
    EXPECT_EQ(log.entered + log.collided, 0);
    e.step(kFrame);
    EXPECT_EQ(log.entered + log.collided, 1);
    s.remove(still);
    s.remove(mover);
    e.step(kFrame);
  }
}

TEST_F(Contacts, BodyFallsLandsOnceAndRests) {
  ground();
  auto& crate = box("Crate", {0, 5, 0});
  auto& body = crate.add_component<Rigidbody>();
  auto& log = crate.add_component<ContactLog>();
  run(0.5);
  // Half a second of free fall drops 0.5 * 9.81 * 0.25, about 1.23 m. The bound asks only for the
  // 0.78 m of a 0.4 s fall, which leaves slack for the way the solver integrates.
  EXPECT_LT(crate.transform().position().y, 5 - 0.5 * 9.81 * 0.4 * 0.4);
  EXPECT_LT(body.velocity().y, -3);
  run(3);
  EXPECT_NEAR(crate.transform().position().y, 0.5, 0.05);
  EXPECT_LT(glm::length(body.velocity()), 0.05);
  // Coming to rest stays one contact: an enter for each step on the ground would make this count
  // grow.
  EXPECT_EQ(log.collided, 1);
  EXPECT_EQ(log.last->object().name(), "Ground");
}

TEST_F(Contacts, ForcesTorquesAndGravitySwitchMoveABody) {
  struct Case {
    const char* what;
    // Applied to a fresh 2 kg body at rest with gravity off. One step then runs before check reads
    // the velocities, so the figures are those of a single 0.02 s step.
    std::function<void(Rigidbody&)> push;
    std::function<void(Rigidbody&)> check;
  };
  const Case cases[] = {
      {"impulse",
       [](Rigidbody& b) {
         b.add_force({2, 0, 0}, ForceMode::Impulse);
       },
       [](Rigidbody& b) { EXPECT_NEAR(b.velocity().x, 1, 1e-3); }},  // mass 2
      {"force over one step",
       [](Rigidbody& b) {
         // With no mode given this is a continuous force, so it is scaled by the step: 100 / 2 *
         // 0.02 = 1 m/s.
         b.add_force({100, 0, 0});
       },
       [](Rigidbody& b) { EXPECT_NEAR(b.velocity().x, 100 / 2.0 * kFrame, 1e-3); }},
      {"velocity change",
       [](Rigidbody& b) {
         // A velocity change leaves mass out: 3 gives 3 m/s although the body weighs 2 kg.
         b.add_force({0, 0, 3}, ForceMode::VelocityChange);
       },
       [](Rigidbody& b) { EXPECT_NEAR(b.velocity().z, 3, 1e-3); }},
      {"relative force",
       [](Rigidbody& b) {
         b.transform().set_euler_angles({0, 90, 0});  // local +Z is world +X
         b.add_relative_force({0, 0, 2}, ForceMode::Impulse);
       },
       [](Rigidbody& b) { EXPECT_NEAR(b.velocity().x, 1, 1e-2); }},
      {"torque",
       [](Rigidbody& b) {
         b.add_torque({0, 1, 0}, ForceMode::Impulse);
       },
       [](Rigidbody& b) { EXPECT_GT(b.angular_velocity().y, 0.1); }},
      {"spin is capped",
       [](Rigidbody& b) {
         // A solid 2 kg cube 1 m wide has a moment of inertia of 1/3, so this push would spin it
         // at about 1500 rad/s without the cap.
         b.add_relative_torque({0, 500, 0}, ForceMode::Impulse);
       },
       [](Rigidbody& b) { EXPECT_LE(glm::length(b.angular_velocity()), 7.01); }},
  };
  for (const Case& c : cases) {
    auto& o = box(c.what, {0, 10, 0});
    auto& b = o.add_component<Rigidbody>();
    b.mass = 2;
    b.use_gravity = false;
    b.apply_settings();
    c.push(b);
    e.step(kFrame);
    c.check(b);
    s.remove(o);
    e.step(kFrame);
  }
}

TEST_F(Contacts, SpentCaseFliesBouncesAndComesToRestOnTheTerrain) {
  auto& land = s.create_object("Terrain");
  auto& terrain = land.add_component<TerrainCollider>();
  terrain.recipe = TerrainRecipe{.size = 100, .resolution = 101, .seed = 3, .height_scale = 8};
  terrain.set_enabled(false);  // pick up the recipe
  terrain.set_enabled(true);
  const Vec3 muzzle{0, terrain.height_at({0, 0, 0}) + 1.5f, 0};
  auto& shell = s.create_object("Shell");
  shell.transform().set_position(muzzle);
  auto& shape = shell.add_component<CapsuleCollider>();
  shape.radius = 0.006f;
  shape.height = 0.05f;
  // The direction is an axis index: 2 lays the capsule along its local z.
  shape.direction = 2;
  shape.set_enabled(false);
  shape.set_enabled(true);
  auto& body = shell.add_component<Rigidbody>();
  body.mass = 0.02f;
  body.apply_settings();
  auto& log = shell.add_component<ContactLog>();
  e.step(kFrame);
  // The rifle's push: (60, 70, 0) over one step on a 20 g case, and a spin.
  body.add_relative_force(Vec3(60, 70, 0) * 0.02f * 0.02f, ForceMode::Impulse);
  body.add_relative_torque(Vec3(500, 20, 800) * 1e-7f, ForceMode::Impulse);
  float highest = muzzle.y;
  for (int i = 0; i < 50; ++i) {
    e.step(kFrame);
    // Sampled after each step, since the top is passed about 0.14 s into this one-second loop.
    highest = std::max(highest, shell.transform().position().y);
  }
  // Divided by the 20 g mass, the push gives 60 * 0.02 = 1.2 m/s sideways and 1.4 m/s up. That
  // rises 1.4² / (2 * 9.81), about 0.1 m, so half of it is asked for.
  EXPECT_GT(highest, muzzle.y + 0.05f);                        // it flew up and out
  EXPECT_GT(shell.transform().position().x, muzzle.x + 0.5f);  // to the right
  EXPECT_GE(log.collided, 1);                                  // and hit the ground
  run(8);
  const Vec3 rest = shell.transform().position();
  EXPECT_LT(glm::length(body.velocity()), 0.05);
  EXPECT_NEAR(rest.y, terrain.height_at(rest), 0.05);
}

}  // namespace
