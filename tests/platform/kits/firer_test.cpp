/*
 * Fires a RayCastFirer standing at the origin, facing +Z, at boxes set up in front of it. Each
 * shot casts a ray, and what it strikes is sent "Damage" and then "KillBird", which Listener
 * components write down. The tests compare those records with the count fire() returns to show who
 * is reached, what the range and layer mask leave out, and which traces a hit leaves in the scene.
 */
#include "platform/kits/raycast_firer.hpp"

#include "kits_fixture.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/line_renderer.hpp"

namespace engine {
namespace {

using kits_test::Listener;

// An animal's attack: its "Damage" hurts the player, from its own clip events only.
struct Strike : Component {
  ENGINE_COMPONENT(Strike)
 public:
  int strikes = 0;
  void Damage(float) { ++strikes; }
  // Bound as a clip event, not with on(), so a "Damage" message sent by a shot does not end up
  // here.
  static void describe(ClassBuilder& b) { b.on_clip_event("Damage", &Strike::Damage); }
};

struct FirerTest : kits_test::Range {
  SceneObject& gun = s.create_object("Gun");
  RayCastFirer& firer = gun.add_component<RayCastFirer>();
  // With no spread the ray runs exactly along +Z, so a box at x = 0, y = 0 is struck for certain.
  FirerTest() { firer.inaccuracy = 0; }
};

TEST_F(FirerTest, DamageAndKillBirdReachTheHitObjectAndItsParentsOnly) {
  auto& animal = s.create_object("Animal");
  auto& body = box("Body", {0, 0, 20}, {1, 1, 1}, &animal);
  // Spans x from 2.5 to 3.5, beside the ray.
  auto& bystander = box("Bystander", {3, 0, 20});
  // Has no collider and hangs below the struck object, so it would hear something only if messages
  // also went downwards.
  auto& child = s.create_object("Child", &body);
  auto& on_animal = animal.add_component<Listener>();
  auto& on_body = body.add_component<Listener>();
  auto& on_bystander = bystander.add_component<Listener>();
  auto& on_child = child.add_component<Listener>();
  firer.damage = 35;
  EXPECT_EQ(firer.fire(), 1);
  const std::vector<std::string> both{"Damage", "KillBird"};
  EXPECT_EQ(on_body.heard, both);
  EXPECT_EQ(on_animal.heard, both);
  EXPECT_EQ(on_body.damage, 35);
  EXPECT_TRUE(on_bystander.heard.empty());
  EXPECT_TRUE(on_child.heard.empty());
}

TEST_F(FirerTest, AHitOnSomethingThatAnswersNothingLogsNoError) {
  box("Rock", {0, 0, 10});
  EXPECT_EQ(firer.fire(), 1);
  // The fixture emptied the log before the test, so these lines come from this shot alone.
  for (const auto& line : Log::instance().lines()) EXPECT_NE(line.level, LogLevel::Error);
}

TEST_F(FirerTest, ShotsPassThroughThePlayersOwnCapsuleAndStopAtTheirRange) {
  // This box encloses the gun itself, so without the layer rule it could stop the shot at once.
  auto& rig = box("Rig", {0, 0, 0}, {1, 2, 1});
  rig.set_layer(kits::kPlayerLayer);
  auto& target = box("Target", {0, 0, 30});
  auto& heard = target.add_component<Listener>();
  firer.layerMask = -1;  // even a mask of every layer leaves the rig out
  EXPECT_EQ(firer.fire(), 1);
  EXPECT_EQ(heard.heard.size(), 2u);
  // The target's near face is at 30 - 0.5 = 29.5, beyond the new range.
  firer.range = 20;
  EXPECT_EQ(firer.fire(), 0);
}

TEST_F(FirerTest, AMaskOfTheBirdsLayerOnlyMissesEverythingElse) {
  auto& animal = box("Animal", {0, 0, 10});
  auto& heard = animal.add_component<Listener>();
  auto& bird = box("Bird", {0, 0, 40}, {0.5f, 0.5f, 0.5f});
  bird.set_layer(kits::kBirdLayer);
  auto& bird_heard = bird.add_component<Listener>();
  // The animal stands nearer on the same line; the ray has to pass through it to reach the bird at
  // 40.
  firer.layerMask = static_cast<int>(Layers::bit(kits::kBirdLayer));
  EXPECT_EQ(firer.fire(), 1);
  EXPECT_TRUE(heard.heard.empty());
  EXPECT_EQ(bird_heard.heard.size(), 2u);
}

TEST_F(FirerTest, AHitPushesARigidBodyAndLeavesAFadingTracerFromTheMuzzle) {
  auto& crate = box("Crate", {0, 0, 10});
  auto& rb = crate.add_component<Rigidbody>();
  rb.use_gravity = false;
  auto& muzzle = s.create_object("Muzzle", &gun);
  // The gun is unmoved and unturned, so this local position is also the muzzle's world position.
  muzzle.transform().set_local_position({0.2f, -0.1f, 0.5f});
  firer.set_muzzle(&muzzle);
  firer.fire();
  // Three steps: enough for the push to show in the velocity, short enough that the tracer is
  // still there.
  run(0.06);
  EXPECT_GT(rb.velocity().z, 0);
  auto lines = s.find_components<LineRenderer>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->positions.front(), Vec3(0.2f, -0.1f, 0.5f));
  // The tracer ends on the crate's near face, 10 - 0.5 = 9.5, not at its centre.
  EXPECT_NEAR(lines[0]->positions.back().z, 9.5f, 1e-3);
  run(0.3);
  EXPECT_TRUE(s.find_components<LineRenderer>().empty());
}

TEST_F(FirerTest, AShotOnAnAnimalHurtsItsHitPointsNeverItsStrike) {
  auto& animal = box("Animal", {0, 0, 15});
  auto& strike = animal.add_component<Strike>();
  auto& hit_points = animal.add_component<Listener>();
  firer.fire();
  EXPECT_EQ(hit_points.heard, (std::vector<std::string>{"Damage", "KillBird"}));
  EXPECT_EQ(strike.strikes, 0);
  // The same name by the other route: only the strike counts it, and the listener stays at its two
  // messages.
  animal.receive_clip_event("Damage", Arg(20.0));  // its own attack clip
  EXPECT_EQ(strike.strikes, 1);
  EXPECT_EQ(hit_points.heard.size(), 2u);
}

}  // namespace
}  // namespace engine
