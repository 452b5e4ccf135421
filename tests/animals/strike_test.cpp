// An animal's strike reaches the player from its attack clip only, once,
// while it lives and the hunt goes on.
#include "animals/animal_fixture.hpp"
#include "animals/enemy_attack.hpp"
#include "player/player_master.hpp"

using namespace engine;
using game::SniperManager;
using game::testing::Animals;
using game::testing::kFrame;

namespace {

struct Strikes : Animals {
  float health() const { return manager->playerSniper.playerHealth; }
  // Runs until the attack clip's event has struck (its strike is 25).
  void until_struck(float from) {
    run_until([&] { return health() < from - 20; }, 3);
  }
};

TEST_F(Strikes, TheAttackClipStrikesTheManagersHealthOnceEvenWithTheSecondPathOnTheAnimal) {
  SceneObject& a = spawn(1);
  a.add_component<game::Enemy_Attack>();
  const float before = health();
  until_struck(before);
  EXPECT_NEAR(health(), before - 25, 0.5f);
  EXPECT_EQ(strikes(a), 1);
}

TEST_F(Strikes, NoStrikeLandsFromADeadAnimalOrAfterTheGamesEnd) {
  for (bool game_over : {false, true}) {
    SCOPED_TRACE(game_over);
    SceneObject& a = spawn(1, {{"withDeadAnimation", true}});
    run(0.2);  // the attack clip is playing, its strike to come
    if (game_over) {
      SniperManager::GameEnd = true;
    } else {
      kill(a);
    }
    const float before = health();
    a.receive_clip_event("Damage", 25.0);
    run(1);
    EXPECT_EQ(health(), before);
    SniperManager::GameEnd = false;
    e.scene().remove(a);
    e.step(kFrame);
  }
}

TEST_F(Strikes, TheSecondPathHurtsThroughTheRigsHubAndTheManagerUntilTheAnimalDies) {
  SceneObject& rig = *e.scene().find("Player");
  rig.set_tag("Player");
  rig.set_active(true);  // on, as while hunting
  auto& hub = rig.add_component<game::Player_Master>();
  std::vector<int> hits;
  hub.EventPlayerHealthDeduction.add([&](int d) { hits.push_back(d); });
  // An animal with no behaviour controller: this path is its only one.
  SceneObject& a = e.scene().create_object("Wolf");
  a.add_component<game::Enemy_Master>();
  a.add_component<game::DamageManager>();
  a.add_component<game::Enemy_Attack>().attackDamage = 15;
  const float before = health();
  for (int round = 0; round < 2; ++round) {
    a.receive_clip_event("OnEnemyAttack");
    a.receive_clip_event("Damage", 30.0);
    kill(a);
  }
  EXPECT_EQ(hits, std::vector<int>{15});
  EXPECT_NEAR(health(), before - 30, 0.01f);
}

}  // namespace
