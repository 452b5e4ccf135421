// The shop: prices at their edges, upgrades bought once, the panels' labels and
// colours, and pop-ups that overlap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/credits.hpp"
#include "economy/shop_colors.hpp"
#include "economy/sniper_shop.hpp"
#include "economy/sniper_shop_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/text.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// Builds a small shop by hand: a manager that sells, a pop-up with its label, and a ShopMenu tree
// of panels. Tests call the manager's purchase methods directly, as a button would, then read the
// balance, the stored keys, the labels and the sounds.
struct Shop : ::testing::Test {
  engine::Engine e;
  SniperShopManager* manager = nullptr;
  SniperShop* shop = nullptr;
  engine::SceneObject* popup = nullptr;
  engine::Text* popupLabel = nullptr;
  engine::SceneObject* autoRifle = nullptr;
  engine::SceneObject* autoButton = nullptr;

  void SetUp() override {
    engine::Log::instance().set_echo(false);
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    auto& s = e.scene();
    auto& m = s.create_object("Manager");
    manager = &m.add_component<SniperShopManager>();
    popup = &s.create_object("Popup");
    popupLabel = &s.create_object("Label", popup).add_component<engine::Text>();
    // Starts hidden, so a test that finds it active knows a purchase opened it.
    popup->set_active(false);
    manager->popup = popup;
    autoRifle = &s.create_object("Sniper_Auto");
    autoButton = &s.create_object("AutoShoot_Button_1");
    manager->_Sniper_Auto = autoRifle;
    manager->_AutoShoot_Button_1 = autoButton;

    auto& root = s.create_object("ShopMenu");
    // These names and their nesting are the paths that text() looks up, such as "life/You_Have".
    for (const char* name : {"life", "auto", "semi", "pistol"}) consumable_panel(root, name);
    for (const char* name : {"as_auto", "as_semi", "self"}) upgrade_panel(root, name);
    label(s.create_object("earn", &root), "Status");
    shop = &root.add_component<SniperShop>();
    // One frame, so that both components have started before a test touches them.
    e.step(kFrame);
  }
  void TearDown() override { engine::Log::instance().set_echo(true); }

  engine::Text& label(engine::SceneObject& parent, const char* name) {
    return e.scene().create_object(name, &parent).add_component<engine::Text>();
  }
  void purchase_button(engine::SceneObject& panel) {
    label(e.scene().create_object("Purchase_Button", &panel), "Purchase");
  }
  void consumable_panel(engine::SceneObject& root, const char* name) {
    auto& panel = e.scene().create_object(name, &root);
    label(panel, "You_Have");
    purchase_button(panel);
  }
  void upgrade_panel(engine::SceneObject& root, const char* name) {
    auto& panel = e.scene().create_object(name, &root);
    label(panel, "Status");
    purchase_button(panel);
  }

  // The path is taken below ShopMenu and must exist with a Text on it, since the result is used
  // without a check.
  engine::Text& text(const std::string& path) {
    return *e.scene().find("ShopMenu/" + path)->get_component<engine::Text>();
  }
  void run(double seconds) {
    // The small tolerance stops rounding in the sum from adding a frame: 0.95 s is 57 steps and
    // 0.1 s is 6.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.step(kFrame);
  }
  // Taking the played clips empties the recorder, so a call whose result is ignored throws away
  // earlier sounds.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (auto& p : e.service<engine::Audio>().recorder()->take_played()) out.push_back(p.clip);
    return out;
  }
  int stored(const char* key) { return engine::settings().get_int(key, 0); }
};

TEST_F(Shop, RefusesAConsumableOneCreditShortWithAWarningForOneSecond) {
  credits_balance() = 499;
  sounds();
  manager->PurchaseBullet_3();
  EXPECT_EQ(credits_balance(), 499);
  EXPECT_EQ(stored("Bullet_3"), 0);
  EXPECT_TRUE(popup->active_self());
  EXPECT_EQ(popupLabel->text, "Not Enough Credits");
  EXPECT_EQ(sounds(), std::vector<std::string>{"Beep"});
  // The two runs enclose the one-second mark: still shown after 57 frames, gone after 63.
  run(0.95);
  EXPECT_TRUE(popup->active_self());
  run(0.1);
  EXPECT_FALSE(popup->active_self());
}

TEST_F(Shop, SellsEachConsumableForItsLastFiveHundredCredits) {
  struct Case {
    void (*buy)(SniperShopManager&);
    const char* key;
    int pack;
  };
  // Each row has its own key, so the stored count starts from zero and must equal one pack.
  const Case cases[] = {{[](SniperShopManager& m) { m.PurchaseBullet_1(); }, "Bullet_1", 20},
                        {[](SniperShopManager& m) { m.PurchaseBullet_2(); }, "Bullet_2", 30},
                        {[](SniperShopManager& m) { m.PurchaseBullet_3(); }, "Bullet_3", 30},
                        {[](SniperShopManager& m) { m.Purchase_Life(); }, "life", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    credits_balance() = 500;
    // Drops the sounds of the row before, so the comparison below sees this purchase alone.
    sounds();
    c.buy(*manager);
    EXPECT_EQ(credits_balance(), 0);
    EXPECT_EQ(stored(c.key), c.pack);
    EXPECT_EQ(popupLabel->text, "500 Credits Consumed");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ButtonPress", "Powerup1"}));
  }
}

TEST_F(Shop, AnUpgradeOneCreditShortChangesNothingAndSaysSo) {
  credits_balance() = 4999;
  // The panels refresh on a frame, so the new balance needs one before the labels are read.
  e.step(kFrame);
  EXPECT_EQ(text("as_auto/Status").text, "Activate");
  EXPECT_EQ(text("as_auto/Purchase_Button/Purchase").text, "Not Enough Credits");
  manager->Purchase_Sniper_Auto_Autoshoot();
  EXPECT_EQ(credits_balance(), 4999);
  EXPECT_FALSE(manager->has_auto_shoot_1());
  // Unlike a consumable, a refused upgrade opens no pop-up; the button's label carries the
  // message.
  EXPECT_FALSE(popup->active_self());
}

TEST_F(Shop, AnUpgradeBoughtWithExactCreditsShowsPurchasedAndItsButton) {
  credits_balance() = 5000;
  manager->Purchase_Sniper_Auto_Autoshoot();
  EXPECT_EQ(credits_balance(), 0);
  // The purchase is kept as text, not as a number, so stored() would not serve here.
  EXPECT_EQ(engine::settings().get_text("Auto_Shoot1"), "Sniper_1");
  EXPECT_EQ(popupLabel->text, "You Puchased Auto Shoot");
  e.step(kFrame);
  EXPECT_EQ(text("as_auto/Status").text, "Activated");
  EXPECT_EQ(text("as_auto/Status").color, shop_colors::kGreen);
  EXPECT_EQ(text("as_auto/Purchase_Button/Purchase").text, "Purchased");
  EXPECT_EQ(text("as_auto/Purchase_Button/Purchase").color, shop_colors::kGreen);

  manager->Update_SA_AutoShoot();
  EXPECT_TRUE(autoButton->active_self());
  // Owning the upgrade is not enough: the button goes off once the rifle object is inactive.
  autoRifle->set_active(false);
  manager->Update_SA_AutoShoot();
  EXPECT_FALSE(autoButton->active_self());
}

TEST_F(Shop, BuyingAnUpgradeTwiceChargesOnce) {
  credits_balance() = 25000;
  // 25000 - 10000 = 15000 after both calls, so the second is free. The other upgrade then takes
  // 5000 once and leaves 10000.
  manager->Purchase_SelfCreateAnimal();
  manager->Purchase_SelfCreateAnimal();
  EXPECT_EQ(credits_balance(), 15000);
  // No frame has run since the purchase, so the label must change within the call.
  EXPECT_EQ(text("self/Purchase_Button/Purchase").text, "Purchased");
  manager->Purchase_Sniper_Semi_Autoshoot();
  manager->Purchase_Sniper_Semi_Autoshoot();
  EXPECT_EQ(credits_balance(), 10000);
}

TEST_F(Shop, PanelsFollowTheStoreAndTheBalanceEveryFrame) {
  engine::settings().set_int("Bullet_1", 40);
  engine::settings().set_int("life", 2);
  // 7000 lies between the two upgrade prices: enough for the one at 5000, too little for the one
  // at 10000. The same frame therefore shows both a yellow and a red button.
  credits_balance() = 7000;
  e.step(kFrame);
  EXPECT_EQ(text("auto/You_Have").text, "40");
  EXPECT_EQ(text("life/You_Have").text, "2");
  // Nothing was stored for this one, so a missing key must read as 0.
  EXPECT_EQ(text("pistol/You_Have").text, "0");
  EXPECT_EQ(text("pistol/Purchase_Button/Purchase").text, "Purchase");
  EXPECT_EQ(text("pistol/Purchase_Button/Purchase").color, shop_colors::kYellow);
  EXPECT_EQ(text("as_semi/Purchase_Button/Purchase").text, "Purchase");
  EXPECT_EQ(text("as_semi/Status").color, shop_colors::kYellow);
  EXPECT_EQ(text("self/Purchase_Button/Purchase").text, "Not Enough Credits");
  EXPECT_EQ(text("self/Purchase_Button/Purchase").color, shop_colors::kRed);
  EXPECT_EQ(text("earn/Status").text, "7000");

  // One credit below the price of a consumable, so those buttons turn red as well.
  credits_balance() = 499;
  e.step(kFrame);
  EXPECT_EQ(text("earn/Status").text, "499");
  EXPECT_EQ(text("life/Purchase_Button/Purchase").text, "Not Enough Credits");
  EXPECT_EQ(text("life/Purchase_Button/Purchase").color, shop_colors::kRed);
}

TEST_F(Shop, ReserveLabelsShowTheStoredCounts) {
  auto& label = e.scene().create_object("Bullets").add_component<engine::Text>();
  // Assigned after the manager's first frame, so the label must be looked at on later frames and
  // not only at the start.
  manager->bullet_2Text = &label;
  engine::settings().set_int("Bullet_2", 90);
  e.step(kFrame);
  EXPECT_EQ(label.text, "90");
}

TEST_F(Shop, ASecondPopupOverwritesTheLabelAndTheFirstToEndHidesIt) {
  credits_balance() = 0;
  manager->PurchaseBullet_1();
  // The refusal opens the pop-up at 0 s and the sale takes it over at 0.5 s. The first timer still
  // ends at 1 s, so at 1.05 s the pop-up is hidden although the second message has had only 0.55
  // s.
  run(0.5);
  credits_balance() = 500;
  manager->PurchaseBullet_1();
  EXPECT_EQ(popupLabel->text, "500 Credits Consumed");
  run(0.55);
  EXPECT_FALSE(popup->active_self());
  // Hiding leaves the text alone, so the last message stays in the label.
  EXPECT_EQ(popupLabel->text, "500 Credits Consumed");
}

}  // namespace
}  // namespace game
