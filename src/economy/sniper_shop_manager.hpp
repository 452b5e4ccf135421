#pragma once
// The shop manager: the scene-wide holder of the inventory's stored keys and
// their accessors, the in-memory magazines, the purchases with their pop-ups,
// the reserve labels, the automatic-shooting buttons and screenshots.
#include <string>

#include "economy/stored_keys.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class SniperShop;

class SniperShopManager : public engine::Component {
  ENGINE_COMPONENT(SniperShopManager)
 public:
  static engine::Ref<SniperShopManager> Instance;

  // Key names of the reserves; a scene may assign others.
  std::string Bullet_1{keys::Bullet_1};
  std::string Bullet_2{keys::Bullet_2};
  std::string Bullet_3{keys::Bullet_3};
  static std::string life;

  // Pack sizes, magazines (memory only) and the labels of the reserves.
  int Bullet_1Count = 20;
  engine::Ref<engine::Text> bullet_1Text;
  int Sniper_AutoBullet = 10;
  int Sniper_AutoClipSize = 10;
  int Bullet_2Count = 30;
  int Sniper_SemiBullet = 30;
  int Sniper_SemiClipSize = 30;
  engine::Ref<engine::Text> bullet_2Text;
  int Bullet_3Count = 30;
  int pistol_Bullet = 10;
  int pistol_ClipSize = 10;
  engine::Ref<engine::Text> bullet_3Text;
  int life_Count = 1;
  engine::Ref<engine::Text> life_Text;

  engine::Ref<engine::SceneObject> popup;
  engine::Ref<engine::Text> popupText;  // found under popup when first used
  std::string lowCredits_Massage = "Not Enough Credits";
  std::string itemValue_Massage = "500 Credits Consumed";
  static int cost;  // every consumable's price

  int s1AutoShootValue = 5000;
  int s2AutoShootValue = 5000;
  engine::Ref<engine::SceneObject> _AutoShoot_Button_1;
  engine::Ref<engine::SceneObject> _AutoShoot_Button_2;
  engine::Ref<engine::SceneObject> _Sniper_Auto;
  engine::Ref<engine::SceneObject> _Sniper_Semi;
  int _SelfCreateAnimalValue = 10000;
  engine::Ref<SniperShop> sniperShop;
  // Raised when the self-created hunt is bought.
  engine::EventList<> selfCreateAnimalBought;

  // The reserves under the keys named above (0 when absent).
  StoredCounter SBullet_1{&Bullet_1};
  StoredCounter SBullet_2{&Bullet_2};
  StoredCounter SBullet_3{&Bullet_3};
  // Spare lives under the key named by `life`.
  static StoredCounter SLife;

  // Button actions.
  void PurchaseBullet_1();
  void PurchaseBullet_2();
  void PurchaseBullet_3();
  void Purchase_Life();
  void Purchase_Sniper_Auto_Autoshoot();
  void Purchase_Sniper_Semi_Autoshoot();
  void Purchase_SelfCreateAnimal();
  void TakePhoto();
  bool CanAfford() const;

  // Called by a rifle each time it is enabled.
  void Update_SA_AutoShoot();
  void Update_SS_AutoShoot();

  // Presence of the upgrades, under this scene's key names.
  bool has_auto_shoot_1() const;
  bool has_auto_shoot_2() const;
  bool has_self_create_animal() const;

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_start() override;
  void on_update() override;
  void on_removed() override;

 private:
  void buy_consumable(StoredCounter& count, int pack);
  bool buy_upgrade(const std::string& key, std::string_view text, int price);
  void update_labels();
  void update_auto_shoot_button(const engine::Ref<engine::SceneObject>& rifle,
                                const engine::Ref<engine::SceneObject>& button, bool bought);
  void ScreenShotSaved();
  SniperShop* shop() const;

  // Timed pop-ups; each runs on its own, so a later one only overwrites the
  // label and the first to end hides the pop-up.
  engine::Routine WarningPopup();
  engine::Routine PurchasePopup();
  engine::Routine SoldPopup();
  engine::Routine ScreenshotSavedPopup();
  engine::Routine show_popup(std::string message, std::string sound);

  int screenshot_subscription_ = 0;

  std::string Auto_Shoot1{keys::Auto_Shoot1};
  std::string Auto_Shoot2{keys::Auto_Shoot2};
  std::string SelfCreateAnimal{keys::SelfCreateAnimal};
};

}  // namespace game
