#include "economy/sniper_shop_manager.hpp"

#include "platform/data/fields.hpp"

namespace game {

engine::Ref<SniperShopManager> SniperShopManager::Instance;
std::string SniperShopManager::life{keys::life};
StoredCounter SniperShopManager::SLife{&SniperShopManager::life};

void SniperShopManager::fields(engine::Fields& f) {
  f("Bullet_1", Bullet_1)("Bullet_2", Bullet_2)("Bullet_3", Bullet_3);
  f("Auto_Shoot1", Auto_Shoot1)("Auto_Shoot2", Auto_Shoot2)("SelfCreateAnimal", SelfCreateAnimal);
}

void SniperShopManager::on_created() { Instance = this; }

ENGINE_REGISTER_COMPONENT(SniperShopManager);

}  // namespace game
