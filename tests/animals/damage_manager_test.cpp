// Hits, the kill and what it pays, the dead body or the death animation, and
// the removals that follow.
#include "animals/damage_manager.hpp"

#include <climits>

#include "animals/animal_fixture.hpp"
#include "animals/enemy_attack.hpp"
#include "animals/fall_on_death.hpp"
#include "economy/credits.hpp"

using namespace engine;
using game::DamageManager;
using game::EnemyState;
using game::SniperManager;
using game::testing::Animals;
using game::testing::kFrame;

namespace {

// Registers two body templates for kills that leave a body. two_bodied lists them in the order
// BodyA, BodyB, so the name of the body found tells which entry a kill chose.
struct Bodies : Animals {
  void SetUp() override {
    Animals::SetUp();
    // Each body has a bone the animal also has, posed like it, and one of its own.
    for (const char* name : {"BodyA", "BodyB"})
      Templates::instance().add(name, {{"name", name},
                                       {"children",
                                        {{{"name", "Head"}, {"position", {0, 5, 5}}},
                                         {{"name", "Tail"}, {"position", {0, 0, -1}}}}}});
  }
  // The animal's Head sits at (0, 1, 1) and the bodies' at (0, 5, 5), so a body's head found at
  // the animal's place shows that the pose was copied.
  SceneObject& two_bodied(float x = 50) {
    SceneObject& a = spawn(x, {{"deadbody", {"BodyA", "BodyB"}}});
    SceneObject& head = e.scene().create_object("Head", &a);
    head.transform().set_local_position({0, 1, 1});
    return a;
  }
  // Finds at most one object for each name, so a second copy of the same body would not raise the
  // count.
  std::vector<SceneObject*> bodies() {
    std::vector<SceneObject*> out;
    for (const char* n : {"BodyA", "BodyB"})
      if (SceneObject* b = e.scene().find(n)) out.push_back(b);
    return out;
  }
};

// The hit points go 100, 40, -20. The third hit must leave both the -20 and the recorded distance
// of 30 alone, and the credits and the kill count may rise only once.
TEST_F(Bodies, TheSecondOfTwoHitsKillsPaysOnceAndALaterHitChangesNothing) {
  SceneObject& a = two_bodied();
  const int credits = SniperManager::TotalCredits;
  DamageManager& d = damage(a);
  d.ApplyDamage(60, Vec3(0), 12, 1);
  EXPECT_EQ(d.hp, 40);
  EXPECT_EQ(a.tag(), "Enemy");
  d.ApplyDamage(60, Vec3(0), 30, 1);
  d.ApplyDamage(60, Vec3(0), 99, 1);
  EXPECT_EQ(d.hp, -20);
  EXPECT_FLOAT_EQ(d.distancedamage, 30);
  EXPECT_EQ(SniperManager::TotalCredits, credits + d.Credits);
  EXPECT_EQ(manager->totallEnemyKilled, 1);
  EXPECT_EQ(a.tag(), "Untagged");
  EXPECT_EQ(live(), 0u) << "the limit of live animals counts it no more";
}

struct KillCase {
  int suffix;
  const char* body;  // null: a random one at the next check
};

TEST_F(Bodies, AKillSwapsInTheBodyItsZoneNamesPosedLikeTheAnimalOrARandomOne) {
  // Suffixes 0 and 1 index the two entries of deadbody; 2, 3 and -1 lie outside the list and leave
  // the choice to the next check.
  const KillCase cases[] = {{0, "BodyA"}, {1, "BodyB"}, {2, nullptr}, {3, nullptr}, {-1, nullptr}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.suffix);
    SceneObject& a = two_bodied();
    // A quarter turn makes the Tail check below fail for a body that takes the animal's position
    // but not its rotation.
    a.transform().set_rotation(euler_degrees({0, 90, 0}));
    ObjectRef animal = a;
    // Read afresh for each case, since the manager and its count last through the whole loop.
    const int killed = manager->totallEnemyKilled;
    kill(a, c.suffix);
    EXPECT_EQ(manager->totallEnemyKilled, killed + 1) << "paid and counted at once";
    if (c.body) {
      ASSERT_EQ(bodies().size(), 1u);
      EXPECT_EQ(bodies()[0]->name(), c.body);
    } else {
      EXPECT_TRUE(bodies().empty());
      e.step(kFrame);
      ASSERT_EQ(bodies().size(), 1u);
    }
    SceneObject* body = bodies()[0];
    EXPECT_FALSE(a.active_self());
    EXPECT_LT(glm::distance(body->find_child("Head")->transform().position(),
                            a.find_child("Head")->transform().position()),
              1e-4f);
    EXPECT_LT(glm::distance(body->find_child("Tail")->transform().position(),
                            Vec3(50, 0, 0) + a.transform().rotation() * Vec3(0, 0, -1)),
              1e-4f)
        << "a bone of its own keeps the body's pose, turned with the animal";
    run(1);
    EXPECT_FALSE(animal) << "gone 1 s after the swap";
    ObjectRef kept = *body;
    // With the second above this makes 9.9 s, just short of the body's 10 s, and the next 0.2 s
    // passes it. The body has to be gone before the next case, which counts the bodies in the
    // scene again.
    run(8.9);
    EXPECT_TRUE(kept);
    run(0.2);
    EXPECT_FALSE(kept) << "the body lasts 10 s";
  }
}

TEST_F(Animals, ADeathAnimationStopsTheAnimalAndRemovesIt10SecondsLater) {
  // One metre from the player is close enough to attack, so an unchanged strike count later shows
  // that the death stopped the strikes.
  SceneObject& a = spawn(1, {{"withDeadAnimation", true}});
  a.add_component<game::FallOnDeath>().lift = 0.4f;
  ObjectRef animal = a;
  kill(a, 1);
  EXPECT_EQ(a.tag(), "Untagged");
  // The trigger may still be waiting or already used up by the move into the Dead state, so either
  // one passes.
  EXPECT_TRUE(animator(a).trigger_set("Dead") || animator(a).is_in_state("Dead"));
  EXPECT_FALSE(a.get_component<NavMeshAgent>()->enabled());
  EXPECT_FALSE(controller(a).enabled());
  const int struck = strikes(a);
  run(2);
  EXPECT_NEAR(a.transform().up().y, 0, 1e-3f) << "on its side";
  EXPECT_NEAR(a.transform().position().y, 0.4f, 1e-3f);
  // 2 + 7.9 = 9.9 s after the kill the animal must still be there; the 0.2 s at the end takes it
  // past 10 s.
  run(7.9);
  ASSERT_TRUE(animal);
  EXPECT_TRUE(a.active_self());
  EXPECT_EQ(strikes(a), struck) << "a dying animal strikes no more";
  run(0.2);
  EXPECT_FALSE(animal);
}

// With nothing to show in its place, the animal is still stopped at once and then removed about 1
// s later, between the checks at 0.9 s and 1.1 s.
TEST_F(Animals, AKillWithNoBodyAndNoDeathAnimationStillEndsTheAnimal) {
  SceneObject& a = spawn(1);
  ObjectRef animal = a;
  kill(a, 2);
  EXPECT_EQ(a.tag(), "Untagged");
  EXPECT_FALSE(controller(a).enabled());
  EXPECT_FALSE(a.get_component<NavMeshAgent>()->enabled());
  run(0.9);
  EXPECT_TRUE(animal);
  run(0.2);
  EXPECT_FALSE(animal);
}

// Leaving out the last argument is the hit without a zone. The hit points go 100, 70, -10, so the
// animal dies, but neither the credits nor the kill count may move.
TEST_F(Bodies, AHitWithoutAZoneKillsUnpaidAndTheBodyComesAtTheNextCheck) {
  SceneObject& a = two_bodied();
  const int credits = SniperManager::TotalCredits;
  damage(a).ApplyDamage(30, Vec3(0), 5);
  EXPECT_EQ(damage(a).hp, 70);
  EXPECT_EQ(controller(a).enemy_State, EnemyState::PATROL) << "no chase step";
  damage(a).ApplyDamage(80, Vec3(0), 5);
  EXPECT_EQ(a.tag(), "Untagged");
  e.step(kFrame);
  EXPECT_EQ(bodies().size(), 1u);
  EXPECT_EQ(SniperManager::TotalCredits, credits);
  EXPECT_EQ(manager->totallEnemyKilled, 0);
}

TEST_F(Bodies, EmptyBodyEntriesAreSkipped) {
  SceneObject& a = spawn(50, {{"deadbody", {nullptr, "BodyB", nullptr}}});
  // Suffix 0 points at an empty entry, so no body comes with the kill itself; the later choice
  // must then land on BodyB, the one usable entry.
  kill(a, 0);
  EXPECT_TRUE(bodies().empty());
  for (int i = 0; i < 5; ++i) e.step(kFrame);
  ASSERT_EQ(bodies().size(), 1u);
  EXPECT_EQ(bodies()[0]->name(), "BodyB");
}

// Both animals take the same hit with the same distance argument of 40, so the different outcomes
// come from where they stand, 5 m and 50 m from the player.
TEST_F(Animals, ASurvivorHitFromNearbyTurnsToTheChaseAndFromFarPicksANewPatrolPoint) {
  SceneObject& near = spawn(5);
  SceneObject& far = spawn(50);
  for (SceneObject* a : {&near, &far}) {
    controller(*a).patrol_Timer = 3;
    damage(*a).ApplyDamage(10, Vec3(0), 40, 1);
  }
  // Raising the timer to its limit makes a new patrol point due; the next step picks it and sets
  // the timer back to 0, which is checked below.
  EXPECT_FLOAT_EQ(controller(far).patrol_Timer, controller(far).patrol_For_This_Time);
  e.step(kFrame);
  EXPECT_EQ(controller(near).enemy_State, EnemyState::CHASE);
  EXPECT_EQ(controller(far).enemy_State, EnemyState::PATROL);
  EXPECT_FLOAT_EQ(controller(far).patrol_Timer, 0) << "a new destination at once";
}

TEST_F(Animals, AnAnimalKilledInItsFirstTenthsOfASecondStaysStill) {
  // Spawned without the wake-up run and killed at 0.1 s, before the wake delay ends. The 0.5 s
  // that follows carries it past that delay, and a late wake-up would show as a state other than
  // IDLE.
  SceneObject& a = spawn(5, {{"withDeadAnimation", true}}, false);
  run(0.1);
  kill(a, 1);
  run(0.5);
  EXPECT_FALSE(a.get_component<NavMeshAgent>()->enabled());
  EXPECT_EQ(controller(a).enemy_State, EnemyState::IDLE);
}

// Plain addition would overflow int in both places, INT_MAX + 5 for the credits and INT_MAX + 1
// for the count; both must stop at INT_MAX.
TEST_F(Animals, CreditsAndTheKillCountSaturate) {
  SceneObject& a = spawn(50, {{"Credits", INT_MAX}});
  SniperManager::TotalCredits = 5;
  manager->totallEnemyKilled = INT_MAX;
  kill(a, 1);
  EXPECT_EQ(SniperManager::TotalCredits, INT_MAX);
  EXPECT_EQ(manager->totallEnemyKilled, INT_MAX);
}

TEST_F(Animals, WithoutAManagerTagTheKillIsCountedThroughTheInstance) {
  // Without the tag a search by tag finds no manager, so the count can only arrive through the
  // static instance.
  e.scene().find("Manager")->set_tag("Untagged");
  SceneObject& a = spawn(50);
  kill(a, 1);
  EXPECT_EQ(manager->totallEnemyKilled, 1);
}

TEST_F(Animals, ThePoolNeverHandsOutACorpse) {
  Templates::instance().add("Boar", game::testing::animal_template("Boar"));
  auto* pooler = game::ObjectPooler::Instance.get();
  pooler->pools = {{"Boar", TemplateRef{"Boar"}, 1}};
  // The pools were assigned while the pooler was already running; switching it off and on makes it
  // take up the new list.
  pooler->set_enabled(false);
  pooler->set_enabled(true);
  game::PoolHandout first = pooler->SpawnFromPool("Boar", {50, 0, 0}, identity_rotation());
  ASSERT_TRUE(first);
  run(0.5);
  kill(*first.object, 1);
  run(0.5);  // still in the scene for half a second more
  // The pool holds a single Boar and its corpse has not yet been removed, so the request can only
  // come back empty or hand out the corpse.
  EXPECT_EQ(pooler->SpawnFromPool("Boar", {0, 0, 0}, identity_rotation()).outcome,
            game::PoolOutcome::NothingUsable);
  EXPECT_TRUE(pooler->poolDictionary.at("Boar").empty()) << "out of the ring for good";
}

TEST_F(Animals, AStrikeOfTheSecondKindLogsTheAnimalsName) {
  SceneObject& a = spawn(50);
  a.add_component<game::Enemy_Attack>();
  // Emptied first, so that only the strike sent below can put the line in the log. The event is
  // delivered by hand and needs no clip to play.
  Log::instance().clear();
  a.receive_clip_event("Damage", 10.0);
  EXPECT_TRUE(Log::instance().contains("Damage CalledBear"));
}

TEST_F(Animals, TheDeathSwitchesTheSecondStrikePathOff) {
  SceneObject& a = spawn(50);
  // Added after the animal has woken, so the death must also switch off a component that was not
  // there at the start.
  auto& attack = a.add_component<game::Enemy_Attack>();
  kill(a, 2);
  EXPECT_FALSE(attack.enabled());
}

}  // namespace
