#pragma once
// Five extra animals of one randomly chosen kind, placed straight from the
// templates (not from the pools) when the scene starts.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

class ExtraAnimals : public engine::Component {
  ENGINE_COMPONENT(ExtraAnimals)
 public:
  static constexpr int kCount = 5;

  std::vector<engine::ObjectRef> enemy;
  std::vector<engine::ObjectRef> spawnPoints;
  float offset = 5;

  void fields(engine::Fields& f) override;
  void on_start() override;

 private:
  std::vector<engine::TemplateRef> animalsPrefb;
};

}  // namespace game
