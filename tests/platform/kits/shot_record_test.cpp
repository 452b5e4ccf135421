/*
 * Fires bullets through the real physics steps and compares the ShotRecord left in the scene's
 * ShotLog with what the flight must give. Wind comes from a BulletEnvironment in the scene, and a
 * Zone on the wall keeps the hit point as an independent witness. A record appears only when the
 * bullet strikes something or is removed, so each test runs the engine before it calls last().
 */
#include "platform/kits/shot_record.hpp"

#include "kits_fixture.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/bullet_environment.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"
#include "platform/kits/shot_log.hpp"

namespace engine {
namespace {

// The record names the struck zone by this component's type, so "Zone" is what the test expects to
// read there.
struct Zone : BulletHitReceiver {
  ENGINE_COMPONENT(Zone)
 public:
  Vec3 point{0};
  void OnHit(const RaycastHit& hit, Bullet&) override { point = hit.point; }
};

struct ShotRecordTest : kits_test::Range {
  // The bullet starts at the origin. Its speed is set before the engine steps, so the whole flight
  // uses it.
  Bullet& shoot(const Vec3& direction, float speed = 800) {
    auto& o = s.create_object("Bullet");
    o.transform().set_forward(direction);
    auto& b = o.add_component<Bullet>();
    b.speed = speed;
    return b;
  }
  // Null until a first shot has ended, which lets a test tell "still flying" from "missed".
  const ShotRecord* last() const {
    return ShotLog::of(s).last() ? &*ShotLog::of(s).last() : nullptr;
  }
};

// A drag-free bullet falls g t^2 / 2 and drifts a t^2 / 2 from its aim line,
// whichever way it was aimed; the figures must say what the bullet did.
TEST_F(ShotRecordTest, FiguresMatchTheBulletsOwnFlightWithAndWithoutWind) {
  struct Case {
    const char* name;
    Vec3 aim;
    Vec3 wind;
    // The off-axis aim has unit length (0.36 + 0.64 = 1) and meets z = 80 after 100 m, so all
    // cases fly about 100 m, or 0.125 s at 800 m/s.
    float wall_z;  // the wall across the flight
  };
  const Case cases[] = {
      {"no wind at 100 m", {0, 0, 1}, {0, 0, 0}, 100},
      {"side wind at 100 m", {0, 0, 1}, {5, 0, 0}, 100},
      {"wind from the other side", {0, 0, 1}, {-8, 0, 0}, 100},
      {"aimed off the axis", {0.6f, 0, 0.8f}, {0, 0, 0}, 80},
  };
  const float g = -world.gravity().y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.create_object("Env").add_component<BulletEnvironment>().wind = c.wind;
    auto& wall = box("Wall", {0, 0, c.wall_z}, {400, 400, 0.05f});
    wall.add_component<Zone>();
    // Read from the bullet right after firing, because the bullet does not outlast its hit.
    const float wind_scale = shoot(c.aim).windScale;
    run(0.5);
    const ShotRecord* r = last();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->hit);
    EXPECT_EQ(r->struck, "Wall");
    EXPECT_EQ(r->zone, "Zone");
    const Vec3 hit = wall.get_component<Zone>()->point;
    EXPECT_EQ(r->end, hit);
    const ShotFigures f = r->figures();
    const float t = f.time_of_flight;
    EXPECT_NEAR(t, f.distance / 800, 1e-4);
    EXPECT_NEAR(f.distance, glm::length(hit), 1e-3);
    EXPECT_NEAR(f.drop_cm, 100 * g * t * t / 2, 0.05);
    EXPECT_NEAR(f.drop_cm, -100 * hit.y, 0.05);  // the aim lines here are level
    // Only the wind's x part is used: the windy cases aim along +Z, where x is sideways, and the
    // off-axis case has no wind.
    EXPECT_NEAR(f.drift_cm, 100 * wind_scale * c.wind.x * t * t / 2, 0.05);
    EXPECT_NEAR(f.aim_point.y, 0, 1e-4);
    // For the off-axis aim hit.x is about 60 m of aim, not drift, so this check would not hold.
    if (c.aim.x == 0) {
      EXPECT_NEAR(f.drift_cm, 100 * hit.x, 0.01);
    }
    // Clears the wind and the wall, then runs a frame so that they are gone before the next case
    // sets up its own.
    for (auto* o : s.roots()) s.remove(*o);
    run(kits_test::kFrame);
  }
}

TEST_F(ShotRecordTest, AShotThatStrikesNothingIsLoggedAsAMissWhenItsBulletGoes) {
  EXPECT_FALSE(last());
  EXPECT_EQ(ShotLog::of(s).count(), 0u);
  Bullet& b = shoot({0, 1, 0}, 100);  // straight up, over a long flight
  // A delayed removal ends the flight, since nothing stands in the bullet's way.
  s.remove(b.object(), 8.0);
  run(4.0);
  EXPECT_FALSE(last());  // still flying
  // 8.2 s in all, just past the removal at 8 s.
  run(4.2);
  const ShotRecord* r = last();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->hit);
  EXPECT_TRUE(r->zone.empty());
  EXPECT_EQ(ShotLog::of(s).count(), 1u);
  EXPECT_NEAR(r->time_of_flight, 8.0, kits_test::kFrame + 1e-6);
  // 400 steps thinned to a few hundred points, muzzle first and end last.
  ASSERT_LE(r->path().size(), ShotRecord::kMaxPathPoints);
  EXPECT_GE(r->path().size(), ShotRecord::kMaxPathPoints / 2);
  EXPECT_EQ(r->path().front(), Vec3(0));
  EXPECT_EQ(r->path().back(), r->end);
  // Thinning must keep the points in flight order; the bullet is still climbing when it goes, so
  // heights may not decrease.
  for (std::size_t i = 1; i < r->path().size(); ++i)
    EXPECT_GE(r->path()[i].y, r->path()[i - 1].y - 1e-3f) << "rising before it falls " << i;
}

}  // namespace
}  // namespace engine
