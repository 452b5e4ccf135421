// The animal's voice: its sounds, none from an empty list, and idle sounds
// every ten seconds while it is out in the scene.
#include "animals/enemy_audio.hpp"

#include "animals/animal_fixture.hpp"
#include "platform/audio/audio.hpp"

using namespace engine;
using game::EnemyAudio;
using game::testing::Animals;

namespace {

std::vector<std::string> played() {
  std::vector<std::string> out;
  for (const auto& p : audio().recorder()->take_played()) out.push_back(p.clip);
  return out;
}

TEST_F(Animals, IdleSoundsComeEveryTenSecondsOnlyWhileTheAnimalIsOut) {
  SceneObject& a = spawn(50);
  played();
  run(9.5);
  EXPECT_TRUE(played().empty());
  run(1);
  EXPECT_EQ(played(), std::vector<std::string>{"grunt"});
  a.set_active(false);  // back in its pool
  run(20);
  EXPECT_TRUE(played().empty());
  a.set_active(true);
  run(10);
  EXPECT_EQ(played(), std::vector<std::string>{"grunt"});
}

TEST_F(Animals, AnEmptyListOfSoundsPlaysNothing) {
  SceneObject& a = spawn(50);
  auto* voice = a.get_component<EnemyAudio>();
  voice->attack_Clips.clear();
  voice->idleClips.clear();
  voice->scream_Clip = {};
  played();
  voice->Play_AttackSound();
  voice->Play_ScreamSound();
  run(25);
  EXPECT_TRUE(played().empty());
}

}  // namespace
