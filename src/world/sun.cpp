#include "world/sun.hpp"

#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"

namespace game {

using namespace engine;

void Sun::fields(Fields& f) { f("speed", speed); }

bool Sun::hunt_playing() {
  const SniperManager* m = SniperManager::Instance.get();
  return SniperManager::_GameStarted && m && m->gameMode == GameMode::Playing;
}

void Sun::on_update() {
  if (hunt_playing())
    transform().rotate_around(Vec3(0), kRight,
                              speed * static_cast<float>(engine::time().delta_time));
  // Straight above or below the centre, or on it, the sun keeps its turn (never NaN).
  transform().look_at(Vec3(0));
}

ENGINE_REGISTER_COMPONENT(Sun);

}  // namespace game
