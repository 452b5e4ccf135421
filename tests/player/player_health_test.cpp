// The player rig's event hub and health component on the small hunting scene:
// deductions, spare lives, the fill picture bands and pulse, hurt overlays and
// subscriptions that survive pausing.
#include "player/player_health.hpp"

#include <limits>
#include <memory>

#include "economy/sniper_shop_manager.hpp"
#include "platform/anim/animation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "player/player_master.hpp"
#include "support/hunt_fixture.hpp"

namespace game::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Extends the hunting scene with a player rig. Tests call build() themselves, because starting
// health and the presence of a fill child differ between them.
struct Rig : Hunt {
  engine::SceneObject* rig = nullptr;
  Player_Master* hub = nullptr;
  Player_Health* health = nullptr;
  engine::Text* label = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* fill = nullptr;
  engine::Animation* pulse = nullptr;
  engine::AudioSource* source = nullptr;
  std::vector<engine::SceneObject*> overlays;

  void SetUp() override {
    Hunt::SetUp();
    // A fresh in-memory store for each test, so saved settings cannot carry over from one to the
    // next.
    engine::install_settings(std::make_unique<engine::MemoryStore>());
    load(engine::Json::array());
  }

  // The rig is built switched off so the health component is enabled once,
  // with its fields in place.
  void build(std::int32_t start, bool with_fill_child = true) {
    engine::Scene& s = e.scene();
    rig = &s.create_object("Rig");
    rig->set_tag("Player");
    rig->set_active(false);
    hub = &rig->add_component<Player_Master>();
    source = &rig->add_component<engine::AudioSource>();
    pulse = &rig->add_component<engine::Animation>();
    // With automatic play off, a playing "fill" clip can only have been started by the health
    // component.
    pulse->playAutomatically = false;
    pulse->add_clip({"fill", 1, engine::WrapMode::Loop, {}});
    engine::SceneObject& bar = s.create_object("Bar");
    slider = &bar.add_component<engine::Slider>();
    // With a maximum of 100 the slider's value equals the health points, which the deduction cases
    // compare directly.
    slider->set_max_value(100);
    if (with_fill_child) {
      // The picture is never handed to the health component; it finds it through the slider's
      // children when enabled. Tests of the missing picture leave this branch out.
      engine::SceneObject& area = s.create_object("Fill Area", &bar);
      fill = &s.create_object("Fill", &area).add_component<engine::Image>();
    }
    label = &s.create_object("Label").add_component<engine::Text>();
    for (int i = 0; i < 2; ++i) overlays.push_back(&s.create_object("Hurt_" + std::to_string(i)));
    health = &rig->add_component<Player_Health>();
    health->playerHealth = start;
    health->healthText = label;
    health->healthSlider = slider;
    health->hurt_Clip = {"hurt"};
    health->maxHealthColor = {"high"};
    health->midHealthColor = {"middle"};
    health->minHealthColor = {"low"};
    for (auto* o : overlays) health->hurtEffect.push_back(o);
    // Enabling comes last: it subscribes to the hub, looks up the fill picture and hides the
    // overlays, so the fields above must be set by then.
    rig->set_active(true);
  }
  bool overlays_on() const { return overlays[0]->active_self() && overlays[1]->active_self(); }
  // Not the opposite of overlays_on(): with one overlay on and one off, both return false.
  bool overlays_off() const { return !overlays[0]->active_self() && !overlays[1]->active_self(); }
};

struct DeductionCase {
  std::int32_t start, hit;
  int lives;
  std::int32_t after;
  int lives_after;
  bool game_over, hurt;
};

struct Deduction : Rig, ::testing::WithParamInterface<DeductionCase> {};

TEST_P(Deduction, TakesTheHitSpendsALifeOrEndsTheGame) {
  const DeductionCase& c = GetParam();
  // The spare lives are static and outlive a test, so each case sets its own number before the rig
  // is enabled.
  SniperShopManager::SLife = c.lives;
  build(c.start);
  EXPECT_TRUE(overlays_off()) << "hidden when enabled";
  // Raised through the hub and not by calling the health component, so the subscription is tested
  // as well.
  hub->CallEventPlayerHealthDeduction(c.hit);
  EXPECT_EQ(health->playerHealth, c.after);
  EXPECT_EQ(label->text, std::to_string(c.after));
  EXPECT_EQ(slider->value(), static_cast<float>(c.after));
  EXPECT_EQ(SniperShopManager::SLife.get(), c.lives_after);
  EXPECT_EQ(SniperManager::GameEnd, c.game_over);
  EXPECT_EQ(source->clip.name == "hurt", c.hurt);
  EXPECT_EQ(overlays_on(), c.hurt);
}

// At zero a spare life is spent and health returns to 100, as with 10 - 10 and two lives; without
// one the game ends. Hurt effects depend on health before the hit: from 50 a hit of -20 takes
// nothing but still shows them, while from 0 they stay off.
INSTANTIATE_TEST_SUITE_P(
    Table, Deduction,
    ::testing::Values(
        DeductionCase{25, 10, 0, 15, 0, false, true}, DeductionCase{10, 10, 2, 100, 1, false, true},
        DeductionCase{10, 10, 0, 0, 0, true, true},
        // Already at 0: the empty health is dealt with again.
        DeductionCase{0, 5, 1, 100, 0, false, false}, DeductionCase{0, 5, 0, 0, 0, true, false},
        // A negative hit counts as none; a huge one cannot wrap round.
        DeductionCase{50, -20, 0, 50, 0, false, true}, DeductionCase{5, kMax, 0, 0, 0, true, true},
        DeductionCase{-kMax, kMax, 0, 0, 0, true, false}));

TEST_F(Rig, IncreasesStopAtFullHealthAndNegativesCountAsNone) {
  build(50);
  const struct {
    // 95 + 20 stops at 100, and 100 + kMax must do so too although the sum does not fit in 32
    // bits. The last row shows that an increase of none leaves negative health as it is, not
    // lifted to 0.
    std::int32_t start, increase, after;
  } cases[] = {{95, 20, 100}, {50, -10, 50}, {40, 10, 50}, {100, kMax, 100}, {-kMax, -kMax, -kMax}};
  for (const auto& c : cases) {
    health->playerHealth = c.start;
    hub->CallEventEventPlayerHealthInrease(c.increase);
    EXPECT_EQ(health->playerHealth, c.after) << c.start << " + " << c.increase;
    EXPECT_EQ(label->text, std::to_string(c.after));
  }
}

TEST_F(Rig, TheFillPictureFollowsTheBandAndPulsesOnlyBelowThirty) {
  build(100);
  // Above 60 is high, 31 to 59 middle and below 30 low; exactly 30 and 60 belong to no band and
  // keep the current picture. The 0 row must stay last, since the check after the loop needs a
  // pulse that is running.
  const struct {
    std::int32_t health;
    const char* picture;  // "unchanged": left as it was
    bool pulsing;
  } cases[] = {{100, "high", false},     {29, "low", true},     {30, "unchanged", false},
               {15, "low", true},        {59, "middle", false}, {31, "middle", false},
               {60, "unchanged", false}, {61, "high", false},   {0, "low", true}};
  for (const auto& c : cases) {
    // A marker no band uses, so a picture left alone can be told from one set again to the same
    // name.
    fill->sprite = {"unchanged"};
    health->playerHealth = c.health;
    run(kFrame);
    EXPECT_EQ(fill->sprite.name, c.picture) << c.health;
    EXPECT_EQ(pulse->is_playing("fill"), c.pulsing) << c.health;
  }
  // The pulse began in the last row. Restarting it in each frame would hold its time near zero,
  // not past 0.4.
  run(0.5);
  EXPECT_GT(pulse->state("fill")->time, 0.4) << "a pulse already playing is not restarted";
}

TEST_F(Rig, TheScenesFillStaysWhenTheSliderHasNoFillChild) {
  engine::Image& own = e.scene().create_object("OwnFill").add_component<engine::Image>();
  build(100, false);
  EXPECT_FALSE(health->fillImage);
  // Switching off and on repeats the lookup of the fill child. It finds none, and must then leave
  // the assigned picture in place.
  health->set_enabled(false);
  health->fillImage = &own;
  health->set_enabled(true);
  EXPECT_EQ(health->fillImage.get(), &own);
  run(kFrame);
  EXPECT_EQ(own.sprite.name, "high");
}

TEST_F(Rig, HurtOverlaysGoOffOneSecondAfterTheFirstOfCloseHits) {
  build(100);
  hub->CallEventPlayerHealthDeduction(5);
  run(0.5);
  hub->CallEventPlayerHealthDeduction(5);
  EXPECT_TRUE(overlays_on());
  // This is 1.05 seconds after the first hit and 0.55 after the second. Had the second hit
  // restarted the second of display, the overlays would still be on.
  run(0.55);
  EXPECT_TRUE(overlays_off());
  EXPECT_EQ(health->playerHealth, 90);
}

TEST_F(Rig, PausedAndResumedThreeTimesItStillTakesAHitOnce) {
  build(100);
  for (int i = 0; i < 3; ++i) {
    rig->set_active(false);
    run(kFrame);
    rig->set_active(true);
    run(kFrame);
  }
  // A subscription left behind at each switch-off would give four handlers here, and one hit of 10
  // would take 40.
  EXPECT_EQ(hub->EventPlayerHealthDeduction.size(), 1u);
  hub->CallEventPlayerHealthDeduction(10);
  EXPECT_EQ(health->playerHealth, 90);
  rig->set_active(false);
  hub->CallEventPlayerHealthDeduction(10);
  EXPECT_EQ(health->playerHealth, 90) << "no listening while switched off";
}

TEST_F(Rig, WithoutHubSliderLabelSoundOrPulseAHitStillEndsTheGame) {
  engine::SceneObject& bare = e.scene().create_object("Bare");
  bare.set_active(false);
  Player_Health& h = bare.add_component<Player_Health>();
  h.playerHealth = 10;
  bare.set_active(true);
  run(kFrame);
  // 10 - 20 stops at 0 and, with no spare life, ends the game. The increase then lifts health to
  // 5, but the game stays ended.
  h.DeductHealth(20);
  h.IncreaseHealth(5);
  h.RetainLife();  // no spare life: nothing
  // Runs past the one second after which hurt overlays are switched off, here with no overlays to
  // switch.
  run(1.1);
  EXPECT_EQ(h.playerHealth, 5);
  EXPECT_TRUE(SniperManager::GameEnd);
}

}  // namespace
}  // namespace game::testing
