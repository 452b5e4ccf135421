// The animal's state machine against the player's distance, its strike
// cadence, its first moments after a spawn and the freeze at the game's end.
#include "animals/enemy_controller.hpp"

#include "animals/animal_fixture.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/physics/collider.hpp"

using namespace engine;
using game::EnemyState;
using game::SniperManager;
using game::testing::Animals;
using game::testing::kFrame;

namespace {

// One row of the edge table: the state forced on the animal, its distance to the player, and the
// state expected after a single step.
struct DistanceCase {
  EnemyState from;
  float distance;
  EnemyState after;  // after one frame
};

// Each edge belongs to the nearer side: at 7.0 a patrol turns into a chase and at 7.01 it does
// not. Leaving an attack takes more distance than entering it, so an animal at 1.81 goes on
// attacking if it already was, but only chases if it came from a chase.
TEST_F(Animals, ChangesStateAtTheEdgesOfItsDistances) {
  const float rejoin = 1.8f + 2.0f;  // attack distance plus the chase-after-attack margin
  const DistanceCase cases[] = {
      {EnemyState::PATROL, 7.0f, EnemyState::CHASE},
      {EnemyState::PATROL, 7.01f, EnemyState::PATROL},
      {EnemyState::CHASE, 1.8f, EnemyState::ATTACK},
      {EnemyState::CHASE, 1.81f, EnemyState::CHASE},
      {EnemyState::CHASE, 7.01f, EnemyState::PATROL},
      {EnemyState::ATTACK, 1.81f, EnemyState::ATTACK},
      {EnemyState::ATTACK, rejoin, EnemyState::ATTACK},
      {EnemyState::ATTACK, 3.81f, EnemyState::CHASE},
  };
  SceneObject& a = spawn(50);
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.from) << " at " << c.distance);
    // The state is written directly, so a row does not depend on what the row before it left
    // behind.
    controller(a).enemy_State = c.from;
    place(a, c.distance);
    e.step(kFrame);
    EXPECT_EQ(controller(a).enemy_State, c.after);
  }
}

// The strike timer advances only in attack steps. A chase pauses it without resetting it, so the
// frames before and after the chase add up to one interval.
TEST_F(Animals, StrikesOnItsFirstAttackStepThenEvery121FramesKeepingItsTimerWhileAway) {
  SceneObject& a = spawn(1);  // in reach: patrol, chase and attack in one frame
  EXPECT_EQ(controller(a).enemy_State, EnemyState::ATTACK);
  EXPECT_EQ(strikes(a), 1);
  run(60 * kFrame);
  place(a, 5);  // steps back: this frame's attack step still counts, then the chase resumes
  e.step(kFrame);
  EXPECT_EQ(controller(a).enemy_State, EnemyState::CHASE);
  run(30 * kFrame);
  place(a, 1);
  // The 60 frames run in reach plus the one in which the animal stepped back. The loop also counts
  // the frame of the strike itself, so 60 more attack frames bring the count to 121.
  int frames = 61;
  while (strikes(a) == 1 && frames < 400) {
    e.step(kFrame);
    if (controller(a).enemy_State == EnemyState::ATTACK) ++frames;
  }
  EXPECT_EQ(frames, 121) << "attack frames between the strikes, the chase not counted";
  EXPECT_EQ(strikes(a), 2);
  // The same interval without a break: 120 quiet steps, then the strike on the 121st.
  for (int i = 0; i < 120; ++i) e.step(kFrame);
  EXPECT_EQ(strikes(a), 2);
  e.step(kFrame);
  EXPECT_EQ(strikes(a), 3);
}

// The loop checks before it steps, so it covers the animal after 0 to 16 steps. Two more steps
// make 19 in all, just past the 18 frames that 0.3 s lasts.
TEST_F(Animals, StandsStillForItsFirstTenthsOfASecondThenPatrols) {
  SceneObject& a = spawn(50, {}, false);
  auto* agent = a.get_component<NavMeshAgent>();
  for (int i = 0; i < 17; ++i) {
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(controller(a).enemy_State, EnemyState::IDLE);
    e.step(kFrame);
  }
  e.step(kFrame);
  e.step(kFrame);
  EXPECT_TRUE(agent->enabled());
  EXPECT_EQ(controller(a).enemy_State, EnemyState::PATROL);
  EXPECT_FLOAT_EQ(agent->speed, controller(a).walk_Speed);
}

TEST_F(Animals, PicksAPatrolPointOnItsFirstPatrolStepThenOnceMoreThan15SecondsHavePassed) {
  auto& land = e.scene().create_object("Land");
  auto& terrain = land.add_component<TerrainCollider>();
  terrain.recipe = TerrainRecipe{.size = 160, .resolution = 81, .seed = 2, .height_scale = 0};
  terrain.nav_static = true;
  ASSERT_TRUE(e.scene().service<NavMesh>().build(e.scene()));
  // Far outside the chase distance of 7 from where the animal wanders, so that it stays on patrol
  // for the whole run.
  player->transform().set_position({0, 0, -70});
  SceneObject& a = spawn(0, {}, false);
  auto* agent = a.get_component<NavMeshAgent>();
  std::vector<int> picked;  // frames at which the destination changed
  // Read before the first step, so that the first point picked already counts as a change.
  Vec3 last = agent->destination();
  // 1920 frames: enough to see the pick at 1820, while a fourth would come only at 2721.
  for (int frame = 0; frame < 60 * 32; ++frame) {
    e.step(kFrame);
    if (agent->destination() != last) picked.push_back(frame);
    last = agent->destination();
  }
  // Awake after 0.3 s (18 frames); then 15 s, and more, 901 frames apart.
  EXPECT_EQ(picked, (std::vector<int>{18, 919, 1820}));
  EXPECT_LE(glm::distance(a.transform().position(), Vec3(0)), 60.0f) << "wanders at walking speed";
}

TEST_F(Animals, StandsStillWhileTheGameIsOver) {
  SceneObject& a = spawn(1);
  ASSERT_EQ(controller(a).enemy_State, EnemyState::ATTACK);
  auto* agent = a.get_component<NavMeshAgent>();
  SniperManager::GameEnd = true;
  place(a, 50);
  // A marker rather than a real speed: if a state's step still ran, it would set its own speed
  // over this one.
  agent->speed = 1.25f;
  run(5);
  EXPECT_EQ(controller(a).enemy_State, EnemyState::ATTACK);
  EXPECT_FLOAT_EQ(agent->speed, 1.25f);
  EXPECT_EQ(strikes(a), 1);
  // A direct call must be as idle as the frame step once the game has ended.
  controller(a).Chase();
  EXPECT_FLOAT_EQ(agent->speed, 1.25f);
  EXPECT_EQ(controller(a).enemy_State, EnemyState::ATTACK);
}

TEST_F(Animals, WandersWithoutAPlayerAndChasesNothing) {
  SceneObject& a = spawn(1);
  controller(a).enemy_State = EnemyState::CHASE;
  // With no player there is no distance to judge by, so the state set above stays. The one strike
  // counted below is from the spawn in reach.
  manager->playerSniper.currentPlayer = nullptr;
  run(1);
  EXPECT_EQ(controller(a).enemy_State, EnemyState::CHASE);
  EXPECT_EQ(strikes(a), 1);
  controller(a).Chase();  // a hit with no player in the scene
  EXPECT_EQ(controller(a).enemy_State, EnemyState::CHASE);
}

}  // namespace
