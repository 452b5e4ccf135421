/*
 * Turns the animal by at most turnSpeed times the frame time in each late update. The rotation is
 * left alone once the game has ended, or while the controller is off, out of ATTACK or without a
 * target.
 */
#include "animals/attack_facing.hpp"

#include <algorithm>
#include <cmath>

#include "animals/enemy_controller.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

void AttackFacing::fields(engine::Fields& f) { f("turnSpeed", turnSpeed); }

void AttackFacing::on_late_update() {
  EnemyController* controller = controller_.get(object());
  if (SniperManager::GameEnd || !controller || !controller->enabled() ||
      controller->enemy_State != EnemyState::ATTACK)
    return;
  engine::SceneObject* target = controller->target();
  if (!target) return;
  const engine::Quat now = transform().rotation();
  const engine::Quat want =
      engine::face_horizontally(now, transform().position(), target->transform().position());
  // Opposite quaternions are the same rotation, hence abs; min keeps rounding above 1 from making
  // acos return NaN.
  const float cos_half = std::min(1.0f, std::abs(glm::dot(now, want)));
  const float apart = glm::degrees(2 * std::acos(cos_half));
  const float step = turnSpeed * static_cast<float>(engine::time().delta_time);
  // At 240 degrees a second, a 0.05 s frame allows 12: from 48 apart it turns a quarter of the
  // way, from 10 it lands on want.
  if (apart <= step || apart <= 0) {
    transform().set_rotation(want);
  } else {
    transform().set_rotation(glm::slerp(now, want, step / apart));
  }
}

ENGINE_REGISTER_COMPONENT(AttackFacing);

}  // namespace game
