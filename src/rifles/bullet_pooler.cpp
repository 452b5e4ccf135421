#include "rifles/bullet_pooler.hpp"

#include "platform/core/scene.hpp"
#include "platform/data/templates.hpp"

namespace game {

void Bullet_Pooler::fields(engine::Fields& f) {
  f("bullet", bullet)("PooledAmmount", PooledAmmount);
}

void Bullet_Pooler::on_start() {
  if (bullet.empty()) return;
  for (std::int32_t i = 0; i < PooledAmmount; ++i) {
    engine::SceneObject& copy = engine::instantiate(scene(), bullet);
    copy.set_active(false);
    bullets.emplace_back(&copy);
    // One schedule per copy: each tick sends out as many copies as are still off.
    invoke_repeating("Fire", kInterval, kInterval);
  }
}

void Bullet_Pooler::Fire() {
  for (const engine::ObjectRef& b : bullets) {
    if (!b || b->active_self()) continue;
    b->transform().set_position(transform().position());
    b->transform().set_rotation(transform().rotation());
    b->set_active(true);
    return;
  }
}

ENGINE_REGISTER_COMPONENT(Bullet_Pooler);

}  // namespace game
