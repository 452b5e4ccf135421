#pragma once
// The shop manager: the scene-wide holder of the inventory's stored keys and
// their accessors. The shop's purchases and panels build on these.
#include <string>

#include "economy/stored_keys.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class SniperShopManager : public engine::Component {
  ENGINE_COMPONENT(SniperShopManager)
 public:
  static engine::Ref<SniperShopManager> Instance;

  // Key names of the reserves; a scene may assign others.
  std::string Bullet_1{keys::Bullet_1};
  std::string Bullet_2{keys::Bullet_2};
  std::string Bullet_3{keys::Bullet_3};
  static std::string life;

  // The reserves under the keys named above (0 when absent).
  StoredCounter SBullet_1{&Bullet_1};
  StoredCounter SBullet_2{&Bullet_2};
  StoredCounter SBullet_3{&Bullet_3};
  // Spare lives under the key named by `life`.
  static StoredCounter SLife;

  void fields(engine::Fields& f) override;
  void on_created() override;

 private:
  std::string Auto_Shoot1{keys::Auto_Shoot1};
  std::string Auto_Shoot2{keys::Auto_Shoot2};
  std::string SelfCreateAnimal{keys::SelfCreateAnimal};
};

}  // namespace game
