/*
 * Binds the two data fields to the names a scene uses.
 */
#include "economy/sell_bullet.hpp"

#include "platform/data/fields.hpp"

namespace game {

void Sell_Bullet::fields(engine::Fields& f) { f("BulletName", BulletName)("quantity", quantity); }

ENGINE_REGISTER_COMPONENT(Sell_Bullet);

}  // namespace game
