/*
 * These tests run the two components that populate a level, ExtraAnimals and SpawnFromPooler, in
 * small JSON scenes and count what appears near a spawn point. The first places its copies at
 * once, while the second draws from an ObjectPooler over time, so run() steps whole seconds in
 * frames of a sixtieth.
 */
#include <gtest/gtest.h>

#include <set>

#include "levels/pools/extra_animals.hpp"
#include "levels/pools/object_pooler.hpp"
#include "levels/pools/spawn_from_pooler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/field_access.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Spawners : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::instance().set_echo(false);
    // A fixed seed makes the random kinds and positions the same on each run.
    Random::instance().seed(11);
    for (const char* n : {"Lion", "Wolf", "Bear"})
      Templates::instance().add(n, {{"name", n}, {"tag", "Enemy"}});
  }
  void TearDown() override { Log::instance().set_echo(true); }
  void load(Json objects) { load_scene_json(e.scene(), {{"objects", objects}}, "spawners"); }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) e.step(kFrame);
  }
};

TEST_F(Spawners, ExtraAnimalsPlacesFiveCopiesOfOneKindNearTheSpawnPoints) {
  load({{{"name", "Point"}, {"position", {50, 0, 50}}},
        {{"name", "Extra"},
         {"components",
          {{{"type", "ExtraAnimals"},
            {"animalsPrefb", {"Lion", "Wolf", "Bear"}},
            {"spawnPoints", {"/Point"}},
            {"offset", 5}}}}}});
  e.step(kFrame);
  SceneObject* extra = e.scene().find("Extra");
  ASSERT_EQ(extra->child_count(), 5);
  std::set<std::string> kinds;
  for (SceneObject* c : extra->children()) {
    kinds.insert(c->name());
    // The small margin allows for float rounding at the very edge of the offset.
    EXPECT_LE(glm::distance(c->transform().position(), Vec3(50, 0, 50)), 5.0f + 1e-4f);
  }
  // Three kinds are on offer, yet all five copies must share one name.
  EXPECT_EQ(kinds.size(), 1u);
}

TEST_F(Spawners, SpawnFromPoolerSpreadsByOffsetKeepsItsLimitAndStopsAtItsBudget) {
  load({{{"name", "Point"}, {"position", {-20, 0, 10}}},
        {{"name", "Pools"},
         {"components",
          {{{"type", "ObjectPooler"},
            {"pools", {{{"name", "Lion"}, {"template", "Lion"}, {"size", 10}}}}}}}},
        {{"name", "Spawner"},
         {"components",
          {{{"type", "SpawnFromPooler"},
            {"animalName", {"Lion"}},
            {"spawnPoints", {"/Point"}},
            {"maxEnemyInScene", 3},
            {"currentLevelEnemyDesired", 4},
            {"TimeSpawn", 1}}}}}});
  auto& spawner = *game::SpawnFromPooler::Instance;
  // At one spawn a second, twenty seconds would be ample for all four, so stopping at three shows
  // the limit at work.
  run(20);
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 3u);  // held at the limit
  for (SceneObject* a : e.scene().find_all_with_tag("Enemy")) {
    EXPECT_LE(glm::distance(a->transform().position(), Vec3(-20, 0, 10)), 5.0f + 1e-4f);
    // Losing the tag takes the animal out of the count, which makes room for the last one: 4 - 3 =
    // 1.
    a->set_tag("Untagged");  // killed
  }
  run(20);
  EXPECT_EQ(e.scene().count_with_tag("Enemy"), 1u);  // the budget of four is spent
  EXPECT_EQ(get_field(spawner, "currentLevelEnemyDesired"), Json(0));
  // The list still holds the three retagged animals along with the fourth.
  EXPECT_EQ(get_field(spawner, "spawnList")->size(), 4u);
}

}  // namespace
