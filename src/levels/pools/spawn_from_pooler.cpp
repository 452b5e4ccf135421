/*
 * Recounts the tagged objects every frame and, when the budget, the scene limit and the timer all
 * allow it, requests one animal from the pooler. The next name is drawn ahead of time and kept in
 * indexSpawn until an attempt uses it up.
 */
#include "levels/pools/spawn_from_pooler.hpp"

#include "levels/pools/spawn_support.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"

namespace game {

engine::Ref<SpawnFromPooler> SpawnFromPooler::Instance;

void SpawnFromPooler::fields(engine::Fields& f) {
  f("animalName", animalName)("enemyTag", enemyTag)("enemy", enemy);
  f("maxEnemyInScene", maxEnemyInScene)("spawnPoints", spawnPoints);
  f("currentLevelEnemyDesired", currentLevelEnemyDesired)("TimeSpawn", TimeSpawn);
  f("timetemp", timetemp)("indexSpawn", indexSpawn)("offset", offset);
  f("totallEnemyKilled", totallEnemyKilled)("spawnList", spawnList);
  f("currentEnemyInScene", currentEnemyInScene);
}

void SpawnFromPooler::on_created() { Instance = this; }

void SpawnFromPooler::on_start() {
  currentEnemyInScene = 0;
  objectPooler = ObjectPooler::Instance;
  enemy = tagged_objects(scene(), enemyTag);
  // The timer starts now, so the first animal waits a full interval: started at 10 with a
  // TimeSpawn of 3, it comes after 13.
  timetemp = engine::time().time;
  indexSpawn = engine::Random::instance().range(0, static_cast<int>(animalName.size()));
}

void SpawnFromPooler::on_update() {
  enemy = tagged_objects(scene(), enemyTag);
  currentEnemyInScene = static_cast<int>(enemy.size());
  if (may_spawn()) spawn();
}

bool SpawnFromPooler::may_spawn() const {
  return currentLevelEnemyDesired > 0 && currentEnemyInScene < maxEnemyInScene &&
         engine::time().time > timetemp + TimeSpawn;
}

void SpawnFromPooler::spawn() {
  // Reset before the checks below, so a failed attempt also waits a whole interval instead of
  // repeating every frame.
  timetemp = engine::time().time;
  engine::SceneObject* point = random_spawn_point(spawnPoints);
  // Nothing to draw from or nowhere to stand: try again at the next spawn time.
  if (!point || !objectPooler || animalName.empty()) return;
  // The remainder keeps the index in range if the list has changed since the draw: 7 with six
  // names gives 1.
  const std::string& name = animalName[static_cast<std::size_t>(indexSpawn) % animalName.size()];
  PoolHandout h = objectPooler->SpawnFromPool(name, spread(point->transform().position(), offset),
                                              engine::identity_rotation());
  // Budget and index stay as they are, so the same name is tried next time. An unknown pool goes
  // on instead: it uses up one of the budget and a new name is drawn.
  if (h.outcome == PoolOutcome::NothingUsable) return;
  if (h) spawnList.push_back(h.object->name());
  indexSpawn = engine::Random::instance().range(0, static_cast<int>(animalName.size()));
  --currentLevelEnemyDesired;
}

ENGINE_REGISTER_COMPONENT(SpawnFromPooler);

}  // namespace game
