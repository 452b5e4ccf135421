/*
 * Sells consumables and one-time upgrades for stored credits and reports the outcome in a timed
 * pop-up. A button action reaches buy_consumable or buy_upgrade, which checks the balance, writes
 * goods and payment inside one store transaction, and lets the success messages start only after
 * the commit. The reserve labels are refreshed from the store on every update, so purchases need
 * not touch them. Screenshots take a separate path: TakePhoto asks the service to save, and the
 * subscription made on start brings up the pop-up.
 */
#include "economy/sniper_shop_manager.hpp"

#include "economy/credits.hpp"
#include "economy/sniper_shop.hpp"
#include "platform/audio/sound_player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/device/screenshot_service.hpp"
#include "platform/store/settings.hpp"
#include "platform/store/store_transaction.hpp"
#include "platform/ui/text.hpp"

namespace game {

engine::Ref<SniperShopManager> SniperShopManager::Instance;
std::string SniperShopManager::life{keys::life};
// Holds the address of life rather than its text, so assigning another name to life redirects
// later reads and writes.
StoredCounter SniperShopManager::SLife{&SniperShopManager::life};
int SniperShopManager::cost = 500;

namespace {
constexpr const char* kSoldMessage = "You Puchased Auto Shoot";
constexpr const char* kScreenshotMessage = "screenshot finished saving";
constexpr const char* kSelfCreateMessage = "Your Own Hunt: Create It From The Main Menu";
}  // namespace

void SniperShopManager::describe(engine::ClassBuilder& b) {
  b.on("PurchaseBullet_1", &SniperShopManager::PurchaseBullet_1)
      .on("PurchaseBullet_2", &SniperShopManager::PurchaseBullet_2)
      .on("PurchaseBullet_3", &SniperShopManager::PurchaseBullet_3)
      .on("Purchase_Life", &SniperShopManager::Purchase_Life)
      .on("Purchase_Sniper_Auto_Autoshoot", &SniperShopManager::Purchase_Sniper_Auto_Autoshoot)
      .on("Purchase_Sniper_Semi_Autoshoot", &SniperShopManager::Purchase_Sniper_Semi_Autoshoot)
      .on("Purchase_SelfCreateAnimal", &SniperShopManager::Purchase_SelfCreateAnimal)
      .on("Update_SA_AutoShoot", &SniperShopManager::Update_SA_AutoShoot)
      .on("Update_SS_AutoShoot", &SniperShopManager::Update_SS_AutoShoot)
      .on("TakePhoto", &SniperShopManager::TakePhoto);
}

// Loading another name into Bullet_1, Bullet_2 or Bullet_3 also redirects the matching SBullet
// counter, which points at that string. The statics life and cost are not bound here, so they are
// shared rather than set per scene.
void SniperShopManager::fields(engine::Fields& f) {
  f("Bullet_1", Bullet_1)("Bullet_1Count", Bullet_1Count)("bullet_1Text", bullet_1Text);
  f("Sniper_AutoBullet", Sniper_AutoBullet)("Sniper_AutoClipSize", Sniper_AutoClipSize);
  f("Bullet_2", Bullet_2)("Bullet_2Count", Bullet_2Count);
  f("Sniper_SemiBullet", Sniper_SemiBullet)("Sniper_SemiClipSize", Sniper_SemiClipSize);
  f("bullet_2Text", bullet_2Text);
  f("Bullet_3", Bullet_3)("Bullet_3Count", Bullet_3Count)("pistol_Bullet", pistol_Bullet);
  f("pistol_ClipSize", pistol_ClipSize)("bullet_3Text", bullet_3Text);
  f("life_Count", life_Count)("life_Text", life_Text);
  f("popup", popup)("popupText", popupText);
  f("lowCredits_Massage", lowCredits_Massage)("itemValue_Massage", itemValue_Massage);
  f("Auto_Shoot1", Auto_Shoot1)("s1AutoShootValue", s1AutoShootValue);
  f("Auto_Shoot2", Auto_Shoot2)("s2AutoShootValue", s2AutoShootValue);
  f("_AutoShoot_Button_1", _AutoShoot_Button_1)("_AutoShoot_Button_2", _AutoShoot_Button_2);
  f("_Sniper_Auto", _Sniper_Auto)("_Sniper_Semi", _Sniper_Semi);
  f("_SelfCreateAnimalValue", _SelfCreateAnimalValue)("SelfCreateAnimal", SelfCreateAnimal);
  f("sniperShop", sniperShop);
}

void SniperShopManager::on_created() { Instance = this; }

void SniperShopManager::on_start() {
  // A shop assigned by the scene is kept; Instance only fills an empty reference.
  if (!sniperShop) sniperShop = SniperShop::Instance;
  engine::Ref<SniperShopManager> self(this);
  // The callback captures a Ref instead of a bare this and tests it before the call, since the
  // service may outlive this component.
  screenshot_subscription_ = engine::screenshots().subscribe([self](const auto&) {
    if (self) self->ScreenShotSaved();
  });
  update_labels();
}

void SniperShopManager::on_update() { update_labels(); }

void SniperShopManager::on_removed() {
  // Zero means no subscription. The engine and the service are looked up without assuming they
  // still exist, because removal can happen during shutdown.
  if (!screenshot_subscription_ || !engine::Engine::exists()) return;
  if (auto* service = engine::Engine::current().services().find<engine::ScreenshotService>())
    service->unsubscribe(screenshot_subscription_);
  screenshot_subscription_ = 0;
}

// Covers consumables only; upgrades compare the balance with their own price.
bool SniperShopManager::CanAfford() const { return credits_balance() >= cost; }

bool SniperShopManager::has_auto_shoot_1() const { return is_present(Auto_Shoot1); }
bool SniperShopManager::has_auto_shoot_2() const { return is_present(Auto_Shoot2); }
bool SniperShopManager::has_self_create_animal() const { return is_present(SelfCreateAnimal); }

void SniperShopManager::PurchaseBullet_1() { buy_consumable(SBullet_1, Bullet_1Count); }
void SniperShopManager::PurchaseBullet_2() { buy_consumable(SBullet_2, Bullet_2Count); }
void SniperShopManager::PurchaseBullet_3() { buy_consumable(SBullet_3, Bullet_3Count); }
void SniperShopManager::Purchase_Life() { buy_consumable(SLife, life_Count); }

// Adds one pack for the fixed cost. With 500 credits and a cost of 500 the check passes, Bullet_1
// gains its default 20 and the balance falls to 0; with 499 only the warning appears and nothing
// is written.
void SniperShopManager::buy_consumable(StoredCounter& count, int pack) {
  engine::StoreTransaction purchase(engine::settings());
  if (!CanAfford()) {
    start_routine(WarningPopup());
    return;
  }
  count += pack;
  credits_balance() -= cost;
  // A failed commit ends here, with no sound and no success pop-up.
  if (!purchase.commit()) return;
  engine::play_sound("ButtonPress");
  start_routine(PurchasePopup());
}

// Sells an upgrade once. False covers three cases: already owned, too few credits, or a failed
// commit; callers show nothing for any of them. At a price of 5000, a balance of 5000 is enough
// and leaves 0.
bool SniperShopManager::buy_upgrade(const std::string& key, std::string_view text, int price) {
  engine::StoreTransaction purchase(engine::settings());
  if (is_present(key) || credits_balance() < price) return false;
  credits_balance() -= price;
  // Ownership is the key's existence; the text stored under it is not what is_present tests.
  mark_present(key, text);
  return purchase.commit();
}

void SniperShopManager::Purchase_Sniper_Auto_Autoshoot() {
  if (buy_upgrade(Auto_Shoot1, "Sniper_1", s1AutoShootValue)) start_routine(SoldPopup());
}

void SniperShopManager::Purchase_Sniper_Semi_Autoshoot() {
  if (buy_upgrade(Auto_Shoot2, "Sniper_2", s2AutoShootValue)) start_routine(SoldPopup());
}

// The main menu's create button (the game manager's, told through the event)
// shows at once, not only after the next load; the pop-up says where to find it.
void SniperShopManager::Purchase_SelfCreateAnimal() {
  // Listeners must hear only of a completed sale, so everything below waits for the commit.
  if (!buy_upgrade(SelfCreateAnimal, "SelfCreateAnimal", _SelfCreateAnimalValue)) return;
  if (SniperShop* s = shop()) s->Update__Self_Create_Panel();
  selfCreateAnimalBought.raise();
  start_routine(show_popup(kSelfCreateMessage, "Powerup1"));
}

SniperShop* SniperShopManager::shop() const {
  // The two may start in either order; take the refresher whenever it exists.
  return sniperShop ? sniperShop.get() : SniperShop::Instance.get();
}

// Each counter converts to int as it is passed, so the labels show the stored value of that
// moment. Labels the scene leaves unset are skipped.
void SniperShopManager::update_labels() {
  auto show = [](const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
  };
  show(bullet_1Text, SBullet_1);
  show(bullet_2Text, SBullet_2);
  show(bullet_3Text, SBullet_3);
  show(life_Text, SLife);
}

void SniperShopManager::Update_SA_AutoShoot() {
  update_auto_shoot_button(_Sniper_Auto, _AutoShoot_Button_1, has_auto_shoot_1());
}

void SniperShopManager::Update_SS_AutoShoot() {
  update_auto_shoot_button(_Sniper_Semi, _AutoShoot_Button_2, has_auto_shoot_2());
}

// The button needs both conditions: a bought upgrade stays hidden while its rifle is inactive, and
// an active rifle shows no button until the upgrade is bought. If either object is unset, nothing
// changes.
void SniperShopManager::update_auto_shoot_button(const engine::Ref<engine::SceneObject>& rifle,
                                                 const engine::Ref<engine::SceneObject>& button,
                                                 bool bought) {
  if (!rifle || !button) return;
  button->set_active(rifle->active_in_hierarchy() && bought);
}

void SniperShopManager::TakePhoto() { engine::screenshots().save("MyScreenshot", "MyApp", true); }

void SniperShopManager::ScreenShotSaved() {
  engine::log_info(kScreenshotMessage);
  start_routine(ScreenshotSavedPopup());
}

// These wrappers are not coroutines themselves; they hand back the routine made by show_popup,
// which the caller must pass to start_routine.
engine::Routine SniperShopManager::WarningPopup() { return show_popup(lowCredits_Massage, "Beep"); }
engine::Routine SniperShopManager::PurchasePopup() {
  return show_popup(itemValue_Massage, "Powerup1");
}
engine::Routine SniperShopManager::SoldPopup() { return show_popup(kSoldMessage, "Powerup1"); }
engine::Routine SniperShopManager::ScreenshotSavedPopup() {
  return show_popup(kScreenshotMessage, "Powerup1");
}

// The strings are taken by value so the coroutine owns them: a constant such as kSoldMessage
// arrives as a temporary that is gone once the wrapper returns.
engine::Routine SniperShopManager::show_popup(std::string message, std::string sound) {
  if (popup) {
    popup->set_active(true);
    // The label found is kept in popupText, so later pop-ups skip the search.
    if (!popupText) popupText = popup->get_component_in_children<engine::Text>(true);
    if (popupText) popupText->text = message;
  }
  engine::play_sound(sound);
  co_await engine::wait_seconds(1);
  // Tested again because the object may have gone during the one-second wait.
  if (popup) popup->set_active(false);
}

ENGINE_REGISTER_COMPONENT(SniperShopManager);

}  // namespace game
