/*
 * Draws one template at the start and places copies of it around spawn points, as children of this
 * object.
 */
#include "levels/pools/extra_animals.hpp"

#include "levels/pools/spawn_support.hpp"
#include "platform/core/random.hpp"
#include "platform/data/templates.hpp"

namespace game {

void ExtraAnimals::fields(engine::Fields& f) {
  f("animalsPrefb", animalsPrefb)("enemy", enemy)("spawnPoints", spawnPoints)("offset", offset);
}

void ExtraAnimals::on_start() {
  if (animalsPrefb.empty()) return;
  // The empty test above must come first, since the draw needs at least one entry to choose from.
  const int pick = engine::Random::instance().range(0, static_cast<int>(animalsPrefb.size()));
  const engine::TemplateRef& kind = animalsPrefb[static_cast<std::size_t>(pick)];
  if (kind.empty()) return;
  for (int i = 0; i < kCount; ++i) {
    // A point is drawn anew for each copy, so the group can be scattered over several points or
    // share one.
    engine::SceneObject* point = random_spawn_point(spawnPoints);
    if (!point) return;
    engine::instantiate(scene(), kind, spread(point->transform().position(), offset),
                        engine::identity_rotation(), &object());
  }
}

ENGINE_REGISTER_COMPONENT(ExtraAnimals);

}  // namespace game
