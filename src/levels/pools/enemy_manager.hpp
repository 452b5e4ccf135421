#pragma once
// An early animal list holder; nothing reads its arrays.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/data/fields.hpp"

namespace game {

class EnemyManager : public engine::Component {
  ENGINE_COMPONENT(EnemyManager)
 public:
  std::vector<std::string> l1_Animals = std::vector<std::string>(3);
  std::vector<std::string> animalName = std::vector<std::string>(6);

  void fields(engine::Fields& f) override;
  void on_start() override;
};

}  // namespace game
