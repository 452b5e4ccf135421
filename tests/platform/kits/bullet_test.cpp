/*
 * Fires bullets at boxes that carry receivers and checks the flight, the choice of what is hit,
 * and what a hit leaves behind. A bullet flies as the scene is stepped, calls OnHit on the first
 * receiver in its path and is then removed. The receivers here record what they were told, so the
 * tests can compare it after the bullet has gone. Finding the root object of a receiver is tested
 * without a shot.
 */
#include "platform/kits/bullet.hpp"

#include "kits_fixture.hpp"
#include "platform/audio/audio.hpp"
#include "platform/data/templates.hpp"
#include "platform/kits/bullet_environment.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"
#include "platform/kits/kit_layers.hpp"

namespace engine {
namespace {

// Counts its hits and remembers the bullet's values at each.
struct CountingReceiver : BulletHitReceiver {
  ENGINE_COMPONENT(CountingReceiver)
 public:
  int hits = 0;
  Vec3 shot_point{0}, forward{0}, point{0};
  int damage = 0;
  // Copies the bullet's values during the call, because the bullet is removed at its hit and
  // cannot be asked afterwards.
  void OnHit(const RaycastHit& hit, Bullet& b) override {
    ++hits;
    shot_point = b.shot_point();
    forward = b.forward();
    damage = b.damage;
    point = hit.point;
  }
};

// A stand-in for what the game's receivers report to.
struct Health : Component {
  ENGINE_COMPONENT(Health)
};

struct Reporting : BulletHitReceiver {
  ENGINE_COMPONENT(Reporting)
 protected:
  // Marks an ancestor as the one to report to when it carries Health; the pointer converts to
  // false when there is none.
  bool reports_to(const SceneObject& o) const override { return o.get_component<Health>(); }
};

struct BulletTest : kits_test::Range {
  Bullet& shoot(const Vec3& from, const Vec3& direction) {
    auto& o = s.create_object("Bullet");
    o.transform().set_position(from);
    o.transform().set_forward(direction);
    auto& b = o.add_component<Bullet>();
    return b;
  }
  // A wall of receivers across the flight at z; where the bullet met it.
  CountingReceiver& wall_at(float z) {
    // The wall is 0.05 thick and centred on z, so its front face, where the bullet meets it, lies
    // at z - 0.025.
    auto& w = box("Wall", {0, 0, z}, {200, 200, 0.05f});
    return w.add_component<CountingReceiver>();
  }
};

TEST_F(BulletTest, FliesStraightAtShortRangeDropsFarOutAndDriftsWithTheWind) {
  struct Case {
    float distance;
    Vec3 wind;
    float min_drop, max_drop;  // metres below the line of sight
    float min_drift, max_drift;
  };
  const Case cases[] = {
      {30, {0, 0, 0}, 0.0f, 0.01f, 0.0f, 0.001f},
      {400, {0, 0, 0}, 1.0f, 1.5f, 0.0f, 0.001f},
      {200, {5, 0, 0}, 0.2f, 0.4f, 0.1f, 1.0f},
  };
  for (const Case& c : cases) {
    // The wind belongs to the scene, not to the bullet, so it has to be in place before the shot
    // flies.
    s.create_object("Env").add_component<BulletEnvironment>().wind = c.wind;
    auto& wall = wall_at(c.distance);
    shoot({0, 0, 0}, {0, 0, 1});
    run(1.0);
    ASSERT_EQ(wall.hits, 1) << c.distance;
    // The shot leaves level from y = 0, so the height of the hit with its sign turned is the drop:
    // at 400 m, between 1 and 1.5 m.
    EXPECT_GE(-wall.point.y, c.min_drop) << c.distance;
    EXPECT_LE(-wall.point.y, c.max_drop) << c.distance;
    EXPECT_GE(wall.point.x, c.min_drift) << c.distance;
    EXPECT_LE(wall.point.x, c.max_drift) << c.distance;
    EXPECT_EQ(wall.shot_point, Vec3(0));
    EXPECT_LT(wall.forward.y, 0);  // falling by then
    // Clears the whole scene, or the wall at 30 m would stop the shot meant for the one at 400 m
    // and the old wind would remain.
    for (auto* o : s.roots()) s.remove(*o);
    run(kits_test::kFrame);
  }
}

TEST_F(BulletTest, AtFullSpeedItStopsAtAThinPlateAndCallsOnlyTheFirstReceiverOnce) {
  auto& body = wall_at(50);
  // Only 0.4 m behind the first wall, so one step of a fast bullet can cross both; just the nearer
  // one may be told.
  auto& head = wall_at(50.4f);
  auto& bullet = shoot({0, 0, 0}, {0, 0, 1});
  // At 800 m/s a step of 1/60 s covers about 13 m, far more than the plate's 0.05 m. Testing only
  // the end point of a step would pass through it.
  bullet.speed = 800;
  bullet.damage = 7;
  run(0.5);
  EXPECT_EQ(body.hits, 1);
  EXPECT_EQ(body.damage, 7);
  EXPECT_EQ(head.hits, 0);
  // The front face of the wall: 50 - 0.025.
  EXPECT_NEAR(body.point.z, 49.975f, 1e-3);
  EXPECT_TRUE(s.find_components<Bullet>().empty());  // removed at its hit
}

TEST_F(BulletTest, ItStartsInsideThePlayersCapsuleWithoutHittingIt) {
  auto& rig = box("Rig", {0, 0, 0}, {1, 2, 1});
  rig.set_layer(kits::kPlayerLayer);
  rig.add_component<CountingReceiver>();
  auto& wall = wall_at(20);
  auto& b = shoot({0, 0, 0}, {0, 0, 1});
  // Sets all bits, so the mask lets the player's layer through and cannot be what spares the rig.
  b.layerMask = -1;
  run(0.2);
  EXPECT_EQ(rig.get_component<CountingReceiver>()->hits, 0);
  EXPECT_EQ(wall.hits, 1);
}

TEST_F(BulletTest, AReceiversRootIsTheNearestReportingAncestorNeverThePoolHolder) {
  auto& pool = s.create_object("Pool_Gazelle");
  auto& animal = s.create_object("Gazelle", &pool);
  animal.add_component<Health>();
  auto& head = s.create_object("Head", &animal);
  auto& zone = head.add_component<Reporting>();
  // The search must stop at the animal, which has Health; taking the topmost parent would make all
  // the animals of a pool share one root.
  EXPECT_EQ(zone.root_object(), &animal);

  auto& rock = s.create_object("Rocks");
  auto& piece = s.create_object("Piece", &rock);
  // With no Health on the way up, the topmost ancestor is the answer.
  EXPECT_EQ(piece.add_component<Reporting>().root_object(), &rock);

  auto& set = s.create_object("Set");
  auto& preset = s.create_object("Zone", &set).add_component<Reporting>();
  preset.RootObject = &set;
  EXPECT_EQ(preset.root_object(), &set);
}

TEST_F(BulletTest, TheBaseReceiverPlaysASoundAndLeavesItsEffectsOnTheZone) {
  // Effects are given by template name, so both names must be registered before the hit spawns
  // them.
  Templates::instance().add("Spark", Json{{"name", "Spark"}});
  Templates::instance().add("Mark", Json{{"name", "Mark"}});
  struct Case {
    std::vector<std::string> sounds;
    std::size_t played;
  };
  // Two sounds in the list still mean one played per hit; an empty list plays none and must not
  // stop the effects.
  for (const Case& c : {Case{{}, 0}, Case{{"hit_a", "hit_b"}, 1}}) {
    auto& zone = box("Zone", {0, 0, 20});
    auto& r = zone.add_component<BulletHitReceiver>();
    r.hitEffect = {"Spark"};
    r.decayEffect = {"Mark"};
    r.hitSounds = c.sounds;
    // Discards what was recorded before the shot, so the count below belongs to this hit alone.
    audio().recorder()->take_played();
    shoot({0, 0, 0}, {0, 0, 1});
    run(0.1);
    EXPECT_EQ(audio().recorder()->take_played().size(), c.played);
    ASSERT_EQ(zone.child_count(), 2);
    SceneObject* spark = zone.find_child("Spark");
    ASSERT_TRUE(spark);
    // The near face of the box: its centre at 20 less half its depth of 1.
    EXPECT_NEAR(spark->transform().position().z, 19.5f, 1e-3);
    EXPECT_GT(spark->transform().forward().z, 0.99f);                     // along the flight
    EXPECT_LT(zone.find_child("Mark")->transform().forward().z, -0.99f);  // out of the face
    // Just past decayDuration both effects must be gone, or zones that are hit often would keep
    // gathering children.
    run(r.decayDuration + 0.1);
    EXPECT_EQ(zone.child_count(), 0);
    s.remove(zone);
    run(kits_test::kFrame);
  }
}

}  // namespace
}  // namespace engine
