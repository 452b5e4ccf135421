// Bullets on the zones of an animal: zone-weighted damage, the distance from
// the muzzle, the kill with its pay and body, and zones on scenery.
#include "rifles/hit_zones.hpp"

#include "animals/animal_fixture.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/audio/audio.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "rifles/bullet_pooler.hpp"

using namespace engine;
using game::DamageManager;
using game::SniperManager;
using game::testing::Animals;
using game::testing::kFrame;

namespace {

struct Shots : Animals {
  void SetUp() override {
    // Installed before the base set-up, so any setting read there comes from the fresh store.
    install_settings(std::make_unique<MemoryStore>());
    Animals::SetUp();
  }
  // A box zone of the given receiver under parent, centred at local offset.
  template <class Zone>
  Zone& zone(SceneObject& parent, const char* name, Vec3 offset, Vec3 size = Vec3(1)) {
    // The zone is a child of the target with its own collider. The default box reaches half a
    // metre each way from its centre, so the near face of a body at 20 m is at 19.5.
    SceneObject& z = e.scene().create_object(name, &parent);
    z.transform().set_local_position(offset);
    z.add_component<BoxCollider>().set_size(size);
    return z.add_component<Zone>();
  }
  // The bullet flies along its object's forward axis. Damage is set before the first frame runs,
  // so the flight uses the given value.
  Bullet& shoot(Vec3 from, Vec3 direction, int damage = 10) {
    SceneObject& o = e.scene().create_object("Bullet");
    o.transform().set_position(from);
    o.transform().set_forward(direction);
    Bullet& b = o.add_component<Bullet>();
    b.damage = damage;
    return b;
  }
  // An animal at 20 m along +x with a body zone, and a head zone 2 m above it.
  SceneObject& zoned(Json damage = {{"hp", 1000}}) {
    // The default of 1000 health lets the animal survive a hit, so the damage can be read from
    // what remains.
    SceneObject& a = spawn(20, std::move(damage));
    zone<game::Hit_Body>(a, "Body", {0, 0, 0});
    zone<game::Hit_Head>(a, "Head", {0, 2, 0});
    return a;
  }
};

TEST_F(Shots, TheZoneWeightsTheBulletsDamageInSinglePrecision) {
  struct Case {
    const char* zone;
    float mult;  // 0: the zone's own
    int damage, dealt;
  };
  // The head's own weight is 3 and the body's is 1. Fractions are cut off: 1.5 x 7 = 10.5 deals
  // 10. The last two rows need float arithmetic: 0.7f x 10 rounds to 7 in a float, while in double
  // it is just under 7 and would be cut to 6; likewise 2.3f would give 22.
  const Case cases[] = {{"Head", 0, 10, 30},   {"Body", 0, 10, 10},   {"Head", 0, 7, 21},
                        {"Body", 1.5f, 7, 10}, {"Body", 0.7f, 10, 7}, {"Body", 2.3f, 10, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.mult << " x " << c.damage);
    SceneObject& a = zoned();
    auto& z = *a.find_child(c.zone)->get_component<game::HitZone>();
    if (c.mult != 0) z.DamageMult = c.mult;
    // The head zone is 2 m up and the boxes do not overlap, so the height of the shot picks the
    // zone.
    shoot({0, c.zone[0] == 'H' ? 2.0f : 0.0f, 0}, {1, 0, 0}, c.damage);
    run(0.1);
    EXPECT_EQ(damage(a).hp, 1000 - c.dealt);
    // Each row spawns at the same place, so the old animal must be gone before the next bullet
    // flies.
    e.scene().remove(a);
    run(kFrame);
  }
}

TEST_F(Shots, TheDistanceIsFromTheMuzzleWhereverTheRigHasGoneSince) {
  SceneObject& a = zoned();
  shoot({0, 0, 0}, {1, 0, 0});
  player->transform().set_position({15, 0, 0});
  run(0.1);
  // From the muzzle at 0 to the near face of the body is 19.5; measured from the player's new
  // place it would be about 4.5.
  EXPECT_NEAR(damage(a).distancedamage, 19.5f, 1e-3);
}

TEST_F(Shots, ABulletThroughTheBodyTowardsTheHeadCallsOneReceiver) {
  SceneObject& a = zoned();
  // Stands behind the body on the same line, at 21 to 22 m. If the bullet reached it too, the
  // damage would be 10 + 30 and leave 960.
  zone<game::Hit_Head>(a, "FarHead", {1.5f, 0, 0});
  shoot({0, 0, 0}, {1, 0, 0});
  run(0.2);
  EXPECT_EQ(damage(a).hp, 990) << "the body only";
}

TEST_F(Shots, AHeadShotKillsPaysCountsAndLaysTheHeadsBody) {
  // Registered before the shot, because the kill creates a body by its template name.
  for (const char* b : {"Body0", "Body1", "Body2"}) Templates::instance().add(b, {{"name", b}});
  SceneObject& a = zoned({{"deadbody", {"Body0", "Body1", "Body2"}}});
  const int credits = SniperManager::TotalCredits;
  shoot({0, 2, 0}, {1, 0, 0}, 40);
  run(0.1);
  EXPECT_LE(damage(a).hp, 0);
  EXPECT_EQ(SniperManager::TotalCredits, credits + 10);
  EXPECT_EQ(manager->totallEnemyKilled, 1);
  EXPECT_EQ(a.tag(), "Untagged");
  // The head shot lays the third entry of the animal's deadbody list.
  EXPECT_NE(e.scene().find("Body2"), nullptr);
}

TEST_F(Shots, APooledAnimalTakesTheHitNotItsPoolsHolder) {
  Json animal = game::testing::animal_template("Bear", {{"hp", 1000}});
  animal["children"] = {
      {{"name", "Body"},
       {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Hit_Body"}}}}}};
  Templates::instance().add("PooledBear", animal);
  auto* pooler = game::ObjectPooler::Instance.get();
  pooler->pools = {{"Bear", {"PooledBear"}, 1}};
  // Switching the pooler off and on makes it build its pools again from the list just assigned.
  pooler->set_enabled(false);
  pooler->set_enabled(true);
  SceneObject* bear = pooler->SpawnFromPool("Bear", {20, 0, 0}, identity_rotation()).object;
  ASSERT_NE(bear, nullptr);
  auto& z = *bear->find_child("Body")->get_component<game::Hit_Body>();
  // The bear hangs under the pool's holder, so the topmost object is the wrong one to damage; the
  // zone must stop at the animal.
  EXPECT_EQ(z.root_object(), bear);
  run(kFrame);
  shoot({0, 0, 0}, {1, 0, 0});
  run(0.1);
  EXPECT_EQ(damage(*bear).hp, 990);
}

TEST_F(Shots, ScenerySoundsAndShowsItsHitAndSoDoesADeadAnimal) {
  Templates::instance().add("Dust", {{"name", "Dust"}});
  SceneObject& rock = e.scene().create_object("Rock");
  rock.transform().set_position({20, 0, 0});
  SceneObject& dead = spawn(20, {{"hp", 0}});
  // Moved 5 m sideways, so each shot crosses only its own target.
  dead.transform().set_position({20, 0, 5});
  for (SceneObject* target : {&rock, &dead}) {
    auto& z = zone<game::Hit_Body>(*target, "Face", {0, 0, 0});
    z.hitEffect = {"Dust"};
    z.hitSounds = {"rock_hit"};
    // Empties the recorder, so the count after the shot covers that shot alone.
    audio().recorder()->take_played();
    shoot({0, 0, target->transform().position().z}, {1, 0, 0});
    run(0.1);
    EXPECT_EQ(audio().recorder()->take_played().size(), 1u) << target->name();
    EXPECT_NE(z.object().find_child("Dust"), nullptr) << target->name();
  }
  EXPECT_EQ(damage(dead).hp, 0);
  EXPECT_EQ(manager->totallEnemyKilled, 0);
}

TEST_F(Shots, TheBulletPoolerSendsOutItsCopiesFromItsOwnPlace) {
  Templates::instance().add("Round", {{"name", "Round"}});
  SceneObject& gun = e.scene().create_object("Gun");
  gun.transform().set_position({3, 4, 5});
  auto& p = gun.add_component<game::Bullet_Pooler>();
  p.bullet = {"Round"};
  p.PooledAmmount = 3;
  // The copies are made within this frame and wait switched off until the schedule ticks.
  run(kFrame);
  ASSERT_EQ(p.pooled().size(), 3u);
  for (const ObjectRef& b : p.pooled()) EXPECT_FALSE(b->active_self());
  run(0.06);
  for (const ObjectRef& b : p.pooled()) {
    EXPECT_TRUE(b->active_self()) << "one schedule a copy: all go at the first tick";
    EXPECT_EQ(b->transform().position(), Vec3(3, 4, 5));
  }
}

}  // namespace

namespace {

TEST_F(Shots, AKillAfterTheHuntEndedCountsForNoLevel) {
  // The hunt can end by a win or by GameEnd alone, and neither may let a later kill count.
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    if (won) {
      SniperManager::OnLevelWon();
    } else {
      SniperManager::GameEnd = true;
    }
    run(kFrame);
    // The head shot deals 3 x 40 = 120, more than these 100 points, so the animal does die and
    // only the count stays at zero.
    SceneObject& a = zoned({{"hp", 100}});
    shoot({0, 2, 0}, {1, 0, 0}, 40);
    run(0.1);
    EXPECT_LE(damage(a).hp, 0);
    EXPECT_EQ(manager->totallEnemyKilled, 0);
  }
}

}  // namespace
