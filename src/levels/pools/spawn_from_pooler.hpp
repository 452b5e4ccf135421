#pragma once
// A standalone timed spawner over the same pools: its own names, budget and
// limit from the scene, positions spread by `offset` around the spawn point.
#include <string>
#include <vector>

#include "levels/pools/object_pooler.hpp"

namespace game {

class SpawnFromPooler : public engine::Component {
  ENGINE_COMPONENT(SpawnFromPooler)
 public:
  static engine::Ref<SpawnFromPooler> Instance;

  std::vector<std::string> animalName;
  std::string enemyTag = "Enemy";
  std::vector<engine::ObjectRef> enemy;
  std::vector<engine::ObjectRef> spawnPoints;
  int currentLevelEnemyDesired = 0;
  float TimeSpawn = 3;
  float offset = 5;
  int totallEnemyKilled = 0;

  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_start() override;
  void on_update() override;

 private:
  bool may_spawn() const;
  void spawn();

  engine::Ref<ObjectPooler> objectPooler;
  int maxEnemyInScene = 10;
  double timetemp = 0;
  int indexSpawn = 0;
  std::vector<std::string> spawnList;
  int currentEnemyInScene = 0;
};

}  // namespace game
