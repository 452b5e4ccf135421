/*
 * Fills animalName with six fixed names at the start, replacing whatever the list held before.
 */
#include "levels/pools/enemy_manager.hpp"

#include "levels/pools/animal_names.hpp"

namespace game {

void EnemyManager::fields(engine::Fields& f) {
  f("l1_Animals", l1_Animals)("animalName", animalName);
}

void EnemyManager::on_start() {
  using namespace animals;
  // Each std::string is spelled out because a string_view does not convert to one implicitly.
  animalName = {std::string(Buffelo), std::string(Cheetah), std::string(Gazelle),
                std::string(Gorilla), std::string(Hyena),   std::string(Tiger)};
}

ENGINE_REGISTER_COMPONENT(EnemyManager);

}  // namespace game
