// The game manager: one frame of a level-16 hunt held at its 50 live animals
// over 80 pooled copies, and loading the main scene with every pool built.
#include <benchmark/benchmark.h>

#include <string>

#include "game/sniper_manager.hpp"
#include "levels/pools/animal_names.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;
// The path is joined by literal concatenation, so SH_SOURCE_DIR must be defined as a string
// literal.
const char* const kMainScene = SH_SOURCE_DIR "/assets/scenes/main.json";

// The log and the templates are process-wide singletons. Both benchmarks call this before loading,
// because pools refer to their templates by name.
void use_game_templates() {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
}

// Sixteen pools of five copies, spawn points over the terrain, the manager.
engine::Json hunt_scene() {
  engine::Json pools = engine::Json::array();
  for (std::string_view n : game::animals::kAll)
    pools.push_back({{"name", n}, {"template", n}, {"size", 5}});
  engine::Json points = engine::Json::array();
  engine::Json point_refs = engine::Json::array();
  for (int i = 0; i < 16; ++i) {
    const std::string name = "P" + std::to_string(i);
    // Points run along x from -160 to 140 in steps of 20, while z cycles through -75, -25, 25 and
    // 75: P5 lands at (-60, 0, -25).
    points.push_back({{"name", name}, {"position", {i * 20 - 160, 0, (i % 4) * 50 - 75}}});
    // These paths start at the root, so they depend on the parent object below being called
    // "Points".
    point_refs.push_back("/Points/" + name);
  }
  engine::Json panels = engine::Json::array();
  for (int i = 0; i < 12; ++i) panels.push_back({{"name", "Panel_" + std::to_string(i)}});
  return {{"objects",
           {{{"name", "Manager"},
             {"tag", "Manager"},
             {"components",
              {{{"type", "SniperManager"}, {"player", "/Player"}, {"spawnPoints", point_refs}}}}},
            {{"name", "GameController"}, {"tag", "GameController"}, {"children", panels}},
            {{"name", "Points"}, {"children", points}},
            {{"name", "Pools"}, {"components", {{{"type", "ObjectPooler"}, {"pools", pools}}}}},
            {{"name", "Player"}}}}};
}

void BM_ManagerFrameWith50LiveAnimalsAnd80PooledCopies(benchmark::State& state) {
  use_game_templates();
  // A fixed seed makes the engine's random draws start from the same state on each run.
  engine::Random::instance().seed(5);
  engine::Engine e;
  engine::load_scene_json(e.scene(), hunt_scene(), "bench");
  e.step(kFrame);
  game::SniperManager& m = *game::SniperManager::Instance;
  // The level flags and limits are set before Playe() starts the hunt.
  m.levelManager.level_1 = false;
  m.levelManager.level_16 = true;
  m.set_maximum_live(50);
  m.currentLevelEnemyDesired = 1000000;
  m.TimeSpawn = 0;
  m.Playe();
  // Waits at most 3000 frames, 50 s of game time, and stops as soon as 50 objects carry the tag.
  for (int i = 0; i < 3000 && e.scene().count_with_tag("Enemy") < 50; ++i) e.step(kFrame);
  // After SkipWithError the timed loop runs no iterations, but the function carries on and still
  // sets its counter.
  if (e.scene().count_with_tag("Enemy") < 50) state.SkipWithError("never reached 50 live");
  // From here every frame runs the whole spawn step and finds the limit reached.
  for (auto _ : state) e.step(kFrame);
  state.counters["live"] = static_cast<double>(e.scene().count_with_tag("Enemy"));
}
BENCHMARK(BM_ManagerFrameWith50LiveAnimalsAnd80PooledCopies)->Unit(benchmark::kMicrosecond);

void BM_LoadMainSceneWithAllPoolsBuilt(benchmark::State& state) {
  use_game_templates();
  for (auto _ : state) {
    // A new engine per iteration means its construction and teardown are timed along with the
    // load.
    engine::Engine e;
    engine::load_scene_file(e.scene(), kMainScene);
    benchmark::DoNotOptimize(game::ObjectPooler::Instance.get());
  }
  // The loop's engines are gone by now, so one more untimed load supplies the object count.
  engine::Engine e;
  engine::load_scene_file(e.scene(), kMainScene);
  state.counters["objects"] = static_cast<double>(e.scene().objects().size());
}
BENCHMARK(BM_LoadMainSceneWithAllPoolsBuilt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
