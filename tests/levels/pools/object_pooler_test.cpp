/*
 * These tests drive ObjectPooler through a scene built from JSON, so each pool comes into being
 * the way the game makes it. load() builds the scene and picks up the pooler from its static
 * Instance; spawn() then asks for a copy by pool name and drops the outcome, so tests that care
 * about the outcome call SpawnFromPool themselves. Together they pin down the ring order of the
 * copies, what comes back when a pool can give none, and which copies survive when the component
 * is enabled again.
 */
#include "levels/pools/object_pooler.hpp"

#include <gtest/gtest.h>

#include "levels/pools/pool_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;
using game::ObjectPooler;
using game::PoolOutcome;

namespace {

// Counts its hand-outs, so a test can see the pool tell the copy.
class SpawnCounter : public Component, public game::IPoolObject {
  ENGINE_COMPONENT(SpawnCounter)
 public:
  int spawns = 0;
  void OnObjectSpawn() override { ++spawns; }
};

struct Pools : ::testing::Test {
  Engine e;
  ObjectPooler* pooler = nullptr;

  void SetUp() override {
    Log::instance().set_echo(false);
    // The log is shared by the whole process, and one test below counts its lines exactly, so
    // leftovers from an earlier test would break it.
    Log::instance().clear();
    Templates::instance().add("Lion", {{"name", "Lion"}, {"tag", "Enemy"}});
    Templates::instance().add("Wolf", {{"name", "Wolf"}, {"tag", "Enemy"}});
  }
  void TearDown() override { Log::instance().set_echo(true); }

  // The pools are built when the component is first enabled, as in a loaded scene.
  void load(const Json& pools) {
    load_scene_json(
        e.scene(),
        {{"objects",
          {{{"name", "Pools"}, {"components", {{{"type", "ObjectPooler"}, {"pools", pools}}}}}}}},
        "pools");
    pooler = ObjectPooler::Instance.get();
    ASSERT_NE(pooler, nullptr);
  }
  SceneObject* spawn(std::string_view name, Vec3 at = {}) {
    // A null result here can mean an unknown pool or an unusable copy; the two differ in the
    // outcome alone.
    return pooler->SpawnFromPool(name, at, identity_rotation()).object;
  }
};

TEST_F(Pools, HandOutCopiesInRingOrderAndMoveTheOldestOneAgain) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 2}}});
  const auto& ring = pooler->poolDictionary.at("Lion");
  // Raw pointers are taken before any hand-out, so the checks below do not depend on how the ring
  // is arranged afterwards.
  SceneObject* copy1 = ring[0].get();
  SceneObject* copy2 = ring[1].get();
  EXPECT_FALSE(copy1->active_self());
  EXPECT_FALSE(copy2->active_self());

  EXPECT_EQ(spawn("Lion", {1, 0, 0}), copy1);
  EXPECT_EQ(spawn("Lion", {2, 0, 0}), copy2);
  // With two copies the third request comes round to the first again. It is still active at x = 1
  // and is moved to x = 3 rather than refused.
  EXPECT_EQ(spawn("Lion", {3, 0, 0}), copy1);
  EXPECT_TRUE(copy1->active_in_hierarchy());
  EXPECT_EQ(copy1->transform().position(), Vec3(3, 0, 0));
  EXPECT_EQ(copy1->parent(), &pooler->object());
}

TEST_F(Pools, TellTheCopysPoolObjectComponentAtEachHandOut) {
  Templates::instance().add("Counted", {{"name", "Counted"}});
  load({{{"name", "Counted"}, {"template", "Counted"}, {"size", 1}}});
  SceneObject* copy = pooler->poolDictionary.at("Counted").front().get();
  // The counter is added after the pool was built, so the count can rise only if the pooler looks
  // for the pool object at hand-out. Size 1 makes both requests return this same copy.
  auto& counter = copy->add_component<SpawnCounter>();
  spawn("Counted");
  spawn("Counted");
  EXPECT_EQ(counter.spawns, 2);
}

TEST_F(Pools, AnUnknownNameLogsTheErrorLineAndGivesNothing) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 1}}});
  auto h = pooler->SpawnFromPool("Zebra", {}, identity_rotation());
  EXPECT_EQ(h.outcome, PoolOutcome::NoSuchPool);
  EXPECT_EQ(h.object, nullptr);
  // An ASSERT, because the next checks index the first line.
  ASSERT_EQ(Log::instance().lines().size(), 1u);
  EXPECT_EQ(Log::instance().lines()[0].level, LogLevel::Error);
  EXPECT_EQ(Log::instance().lines()[0].text, "Pool With Name Zebra Does'nt Exist");
}

TEST_F(Pools, ARemovedCopyGivesNothingOnceAndLeavesTheRing) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 2}}});
  SceneObject* copy1 = spawn("Lion");
  SceneObject* copy2 = spawn("Lion");
  // After two hand-outs copy1 is next in the ring, so the removal hits exactly the copy the next
  // request meets. That request yields nothing, and the ring then holds copy2 alone, which comes
  // back twice running.
  e.scene().remove(*copy1);  // killed and removed by its damage handler
  e.step(1.0 / 60);

  auto h = pooler->SpawnFromPool("Lion", {}, identity_rotation());
  EXPECT_EQ(h.outcome, PoolOutcome::NothingUsable);
  EXPECT_EQ(h.object, nullptr);
  EXPECT_EQ(spawn("Lion"), copy2);
  EXPECT_EQ(spawn("Lion"), copy2);
}

TEST_F(Pools, AnEmptyPoolGivesNothingUsable) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 0}}});
  // The pool exists but has no copies, which is a different outcome from an unknown name.
  EXPECT_EQ(pooler->SpawnFromPool("Lion", {}, identity_rotation()).outcome,
            PoolOutcome::NothingUsable);
}

TEST_F(Pools, ADuplicateNameKeepsTheFirstPoolAndMakesNoCopiesOfTheSecond) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 2}},
        {{"name", "Lion"}, {"template", "Wolf"}, {"size", 3}}});
  EXPECT_EQ(pooler->poolDictionary.at("Lion").size(), 2u);
  // One pooler plus two copies makes 3; building the second pool's three wolves as well would make
  // 6.
  EXPECT_EQ(e.scene().objects().size(), 3u) << "the pooler and two lions";
  EXPECT_EQ(spawn("Lion")->name(), "Lion");
}

TEST_F(Pools, EnablingTwiceKeepsTheFirstCopiesButHandsOutOnlyTheSecond) {
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 2}},
        {{"name", "Wolf"}, {"template", "Wolf"}, {"size", 1}}});
  // Held as ObjectRef copies outside the dictionary, because enabling again replaces the pool's
  // contents and the test must still ask whether the old objects live.
  std::vector<ObjectRef> first(pooler->poolDictionary.at("Lion").begin(),
                               pooler->poolDictionary.at("Lion").end());
  ASSERT_EQ(spawn("Lion"), first[0].get());
  pooler->set_enabled(false);
  pooler->set_enabled(true);

  ASSERT_TRUE(first[0] && first[1]);  // still in the scene, the one handed out still on
  EXPECT_TRUE(first[0]->active_self());
  EXPECT_FALSE(first[1]->active_self());
  // Four requests go twice round a ring of two, so an old copy left in it would turn up.
  for (int i = 0; i < 4; ++i) {
    SceneObject* got = spawn("Lion");
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got, first[0].get());
    EXPECT_NE(got, first[1].get());
  }
  // The Wolf pool handed nothing out, so its single copy is kept and not built a second time.
  EXPECT_EQ(e.scene().objects().size(), 1u + 2 + 2 + 1);  // the pooler, two Lion builds, one Wolf
}

// Copies never handed out are as fresh as new ones: a pool without a hand-out
// keeps them, met where a new build would make them, so a hunt that enables
// the pools again after the scene's own enabling does not copy every animal twice.
TEST_F(Pools, EnablingAgainKeepsTheCopiesOfAPoolThatHandedNoneOutInTheBuildsOrder) {
  Templates::instance().add("Bear", {{"name", "Bear"}, {"tag", "Enemy"}});
  load({{{"name", "Wolf"}, {"template", "Wolf"}, {"size", 1}},
        {{"name", "Lion"}, {"template", "Lion"}, {"size", 1}},
        {{"name", "Bear"}, {"template", "Bear"}, {"size", 1}}});
  SceneObject* wolf = pooler->poolDictionary.at("Wolf").front().get();
  SceneObject* bear = pooler->poolDictionary.at("Bear").front().get();
  ASSERT_NE(spawn("Lion"), nullptr);
  pooler->set_enabled(false);
  pooler->set_enabled(true);

  EXPECT_EQ(pooler->poolDictionary.at("Wolf").front().get(), wolf);
  EXPECT_EQ(pooler->poolDictionary.at("Bear").front().get(), bear);
  SceneObject* lion = pooler->poolDictionary.at("Lion").front().get();
  // The pooler, the three first copies and one new Lion: the Lion already handed out stays in the
  // scene beside its replacement.
  EXPECT_EQ(e.scene().objects().size(), 1u + 3 + 1);
  EXPECT_LT(wolf->serial(), lion->serial());
  EXPECT_LT(lion->serial(), bear->serial()) << "the kept Bear comes after the new Lion";

  // A changed pool, or a copy switched on meanwhile, is built afresh.
  pooler->pools[0].size = 2;
  // Wolf now differs in size and Bear has an active copy, so both are rebuilt. The new Lion was
  // not handed out since the last enabling, which is why it is kept this time.
  bear->set_active(true);
  pooler->set_enabled(false);
  pooler->set_enabled(true);
  EXPECT_NE(pooler->poolDictionary.at("Bear").front().get(), bear);
  EXPECT_NE(pooler->poolDictionary.at("Wolf").front().get(), wolf);
  EXPECT_EQ(pooler->poolDictionary.at("Lion").front().get(), lion);
}

}  // namespace

namespace {

TEST_F(Pools, ABrokenTemplateLeavesItsPoolEmptyWithAnErrorNamingTheTemplate) {
  Templates::instance().add("Broken",
                            {{"name", "Broken"}, {"components", {{{"type", "NoSuchComponent"}}}}});
  // The sound Lion pool stands beside the broken one to show that one bad template does not stop
  // the others from being built.
  load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 1}},
        {{"name", "Broken"}, {"template", "Broken"}, {"size", 2}}});
  EXPECT_NE(spawn("Lion"), nullptr);
  EXPECT_EQ(pooler->SpawnFromPool("Broken", {}, identity_rotation()).outcome,
            PoolOutcome::NothingUsable);
  bool named = false;
  // The lines are searched rather than counted, since the log may hold more than one; a single
  // error must name both the template and the unknown component.
  for (const LogLine& line : Log::instance().lines())
    named |= line.level == LogLevel::Error && line.text.find("Broken.json") != std::string::npos &&
             line.text.find("NoSuchComponent") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(Pools, RefuseASizeNoSceneNeeds) {
  try {
    load({{{"name", "Lion"}, {"template", "Lion"}, {"size", 65535}}});
    ADD_FAILURE() << "a pool of 65,535 copies was built";
  } catch (const LoadError& e) {
    // Here e is the caught LoadError, which hides the fixture's engine of the same name.
    EXPECT_NE(std::string(e.what()).find("at most"), std::string::npos) << e.what();
  }
}

}  // namespace
