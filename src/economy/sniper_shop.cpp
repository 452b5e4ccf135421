/*
 * Redraws the shop from stored values without keeping a copy of them, so a purchase appears on the
 * next update with no notification. Starting resolves the panels from the child objects; each
 * update then reads counts, upgrade keys and the balance and writes labels through the helpers
 * below. Prices come from SniperShopManager, which does the selling; nothing here changes the
 * store.
 */
#include "economy/sniper_shop.hpp"

#include <string>

#include "economy/credits.hpp"
#include "economy/shop_colors.hpp"
#include "economy/sniper_shop_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace game {

engine::Ref<SniperShop> SniperShop::Instance;

namespace {

// Writes one label, addressed by its path below the panel. A missing child or one without a Text
// is skipped, and a null colour leaves the label's present colour alone.
void show(engine::SceneObject& panel, std::string_view child, const std::string& text,
          const engine::Color* color = nullptr) {
  engine::SceneObject* o = panel.find(child);
  auto* label = o ? o->get_component<engine::Text>() : nullptr;
  if (!label) return;
  label->text = text;
  if (color) label->color = *color;
}

void show_purchase(engine::SceneObject& panel, const char* text, const engine::Color& color) {
  show(panel, "Purchase_Button/Purchase", text, &color);
}

}  // namespace

// Set at creation as well as on start, so a manager that starts first still finds it.
void SniperShop::on_created() { Instance = this; }

void SniperShop::on_start() {
  Instance = this;
  sniperShopManager = SniperShopManager::Instance;
  engine::Ref<engine::SceneObject>* panels[] = {
      &lifePanel,          &sniperAuto_Panel,     &sniperSemiAuto_Panel,
      &_Pistol_Panel,      &_AS_sniperAuto_Panel, &_AS_sniperSemiAuto_Panel,
      &_Self_Create_Panel, &_Earn_Create_Panel};
  // Position alone decides the role: child 3 becomes the pistol panel and child 7 the balance
  // panel. Reordering the children, or this array, would send values to the wrong panel.
  for (int i = 0; i < 8; ++i) panels[i]->reset(object().child(i));
}

void SniperShop::on_update() {
  Update_LifePanel();
  Update_SniperAuto_Panel();
  Update_SniperSemiAuto_Panel();
  Update_ASUpdate_SniperAuto_Panel();
  Update__AS_SniperSemiAuto_Panel();
  Update__Self_Create_Panel();
  Update_Pistol_Panel();
  Update_Earn_Panel();
}

// The reference taken on start is empty if no manager existed then, so the current Instance is
// looked up instead. The result can still be null, and callers must check it.
SniperShopManager* SniperShop::manager() const {
  return sniperShopManager ? sniperShopManager.get() : SniperShopManager::Instance.get();
}

// The price is a static of the manager, so no manager object is needed. At a cost of 500, a
// balance of 499 gives the red label and exactly 500 the yellow one.
void SniperShop::update_consumable(const engine::Ref<engine::SceneObject>& panel, int count) {
  if (!panel) return;
  show(*panel, "You_Have", std::to_string(count));
  if (credits_balance() < SniperShopManager::cost)
    show_purchase(*panel, "Not Enough Credits", shop_colors::kRed);
  else
    show_purchase(*panel, "Purchase", shop_colors::kYellow);
}

// Ownership is tested before the balance, so an upgrade already bought reads "Purchased" even when
// the credits left are below its price. The Status label depends on ownership alone.
void SniperShop::update_upgrade(const engine::Ref<engine::SceneObject>& panel, std::string_view key,
                                int price) {
  if (!panel) return;
  bool bought = is_present(key);
  if (bought)
    show(*panel, "Status", "Activated", &shop_colors::kGreen);
  else
    show(*panel, "Status", "Activate", &shop_colors::kYellow);
  if (bought)
    show_purchase(*panel, "Purchased", shop_colors::kGreen);
  else if (credits_balance() >= price)
    show_purchase(*panel, "Purchase", shop_colors::kYellow);
  else
    show_purchase(*panel, "Not Enough Credits", shop_colors::kRed);
}

// SLife converts to int here, which reads the store at the time of the call.
void SniperShop::Update_LifePanel() { update_consumable(lifePanel, SniperShopManager::SLife); }

void SniperShop::Update_SniperAuto_Panel() {
  update_consumable(sniperAuto_Panel, read_counter(keys::Bullet_1));
}

void SniperShop::Update_SniperSemiAuto_Panel() {
  update_consumable(sniperSemiAuto_Panel, read_counter(keys::Bullet_2));
}

void SniperShop::Update_Pistol_Panel() {
  update_consumable(_Pistol_Panel, read_counter(keys::Bullet_3));
}

// The upgrade panels test the keys by their literal names; the prices are the
// manager's, or the shop's defaults when there is none.
void SniperShop::Update_ASUpdate_SniperAuto_Panel() {
  auto* m = manager();
  update_upgrade(_AS_sniperAuto_Panel, keys::Auto_Shoot1, m ? m->s1AutoShootValue : 5000);
}

void SniperShop::Update__AS_SniperSemiAuto_Panel() {
  auto* m = manager();
  update_upgrade(_AS_sniperSemiAuto_Panel, keys::Auto_Shoot2, m ? m->s2AutoShootValue : 5000);
}

void SniperShop::Update__Self_Create_Panel() {
  auto* m = manager();
  update_upgrade(_Self_Create_Panel, keys::SelfCreateAnimal, m ? m->_SelfCreateAnimalValue : 10000);
}

void SniperShop::Update_Earn_Panel() {
  if (_Earn_Create_Panel)
    show(*_Earn_Create_Panel, "Status", std::to_string(credits_balance().get()));
}

ENGINE_REGISTER_COMPONENT(SniperShop);

}  // namespace game
