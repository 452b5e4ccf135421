#pragma once
// The sixteen levels: quota, most live animals and the animal list. A name
// listed twice is drawn twice as often, so lists keep their order and repeats.
#include <string>
#include <vector>

namespace game {

inline constexpr int kLevelCount = 16;
// The spawn budget of a hunt is the level's animal count plus this.
inline constexpr int kExtraSpawns = 5;

struct LevelRow {
  int animalCount;  // the kill quota; the target count defaults to the same
  int mostLive;     // what choosing the level puts into maxEnemyInScene
  std::vector<std::string> animals;
};

// Level N is row N - 1.
const std::vector<LevelRow>& level_table();
const LevelRow& level_row(int level);

}  // namespace game
