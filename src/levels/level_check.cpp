/*
 * Gathers the pool sizes by animal name, then sets what each level's animals can draw on against
 * the number the manager asks for. The first shortfall ends the check with an exception.
 */
#include "levels/level_check.hpp"

#include <map>

#include "game/level_table.hpp"
#include "game/sniper_manager.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/core/numeric.hpp"
#include "platform/data/scene_file.hpp"

namespace game {

void check_levels_can_be_won(engine::Scene& scene, const std::string& file) {
  SniperManager* manager = scene.find_component<SniperManager>(true);
  ObjectPooler* pooler = scene.find_component<ObjectPooler>(true);
  if (!manager || !pooler) return;
  std::map<std::string, int, std::less<>> sizes;
  for (const ObjectPooler::Pool& p : pooler->pools)
    sizes[p.name] = engine::saturating_add(sizes[p.name], p.size);
  auto fail = [&](int level, const std::string& problem) {
    throw engine::LoadError(file, pooler->object().path(), "pools",
                            "level " + std::to_string(level) + " " + problem);
  };
  for (int n = 1; n <= kLevelCount; ++n) {
    // Keyed by name, so an animal listed twice in a level's row counts its pool once: two entries
    // sharing a pool of 5 hold 5, not 10.
    std::map<std::string, int, std::less<>> drawn;
    for (const std::string& name : level_row(n).animals) {
      auto it = sizes.find(name);
      // fail throws, so the iterator is valid on the next line.
      if (it == sizes.end() || it->second <= 0) fail(n, "has no pool of " + name);
      drawn[name] = it->second;
    }
    int held = 0;
    for (const auto& [name, size] : drawn) held = engine::saturating_add(held, size);
    const int quota = manager->levelManager.level(n).animalCount;
    // Pools of 6 and 4 hold 10: enough for a quota of 10, too few for 11.
    if (held < quota)
      fail(n,
           "needs " + std::to_string(quota) + " animals; its pools hold " + std::to_string(held));
  }
}

}  // namespace game
