#pragma once
// The shop's panel refresher: every frame it rewrites its eight panels (counts,
// purchase labels and their colours) from the store and the balance.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class SniperShopManager;

class SniperShop : public engine::Component {
  ENGINE_COMPONENT(SniperShop)
 public:
  static engine::Ref<SniperShop> Instance;

  // Taken on start from this object's children 0 to 7, in this order.
  engine::Ref<engine::SceneObject> lifePanel;
  engine::Ref<engine::SceneObject> sniperAuto_Panel;
  engine::Ref<engine::SceneObject> sniperSemiAuto_Panel;
  engine::Ref<engine::SceneObject> _Pistol_Panel;
  engine::Ref<engine::SceneObject> _AS_sniperAuto_Panel;
  engine::Ref<engine::SceneObject> _AS_sniperSemiAuto_Panel;
  engine::Ref<engine::SceneObject> _Self_Create_Panel;
  engine::Ref<engine::SceneObject> _Earn_Create_Panel;
  engine::Ref<SniperShopManager> sniperShopManager;

  void Update_LifePanel();
  void Update_SniperAuto_Panel();
  void Update_SniperSemiAuto_Panel();
  void Update_Pistol_Panel();
  void Update_ASUpdate_SniperAuto_Panel();
  void Update__AS_SniperSemiAuto_Panel();
  void Update__Self_Create_Panel();
  void Update_Earn_Panel();

  void on_created() override;
  void on_start() override;
  void on_update() override;

 private:
  SniperShopManager* manager() const;
  void update_consumable(const engine::Ref<engine::SceneObject>& panel, int count);
  void update_upgrade(const engine::Ref<engine::SceneObject>& panel, std::string_view key,
                      int price);
};

}  // namespace game
