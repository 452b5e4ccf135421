// The player's health on the main scene: the manager's health step (run every
// frame in every mode), a hit on the sniper rig with its flash routine, and a
// hit raised through the rig's event hub.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "player/player_health.hpp"
#include "player/player_master.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

game::SniperManager& load_main(engine::Engine& e) {
  engine::Log::instance().set_echo(false);
  engine::install_settings(std::make_unique<engine::MemoryStore>());
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
  e.step(kFrame);
  return *game::SniperManager::Instance;
}

void BM_ManagerHealthStep(benchmark::State& state) {
  engine::Engine e;
  game::SniperManager& m = load_main(e);
  for (auto _ : state) {
    m.playerSniper.playerHealth = 500;  // regenerating, so the display changes
    m.ManagerHealth();
  }
}
BENCHMARK(BM_ManagerHealthStep)->Unit(benchmark::kNanosecond);

void BM_SniperRigHit(benchmark::State& state) {
  engine::Engine e;
  game::SniperManager& m = load_main(e);
  long hits = 0;
  for (auto _ : state) {
    m.playerSniper.playerHealth = 1000;
    m.Damage(1);
    // Let the flash routines end now and then so they do not pile up.
    if (++hits % 1000 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 70; ++i) e.step(kFrame);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SniperRigHit)->Unit(benchmark::kNanosecond);

void BM_RigHitThroughTheHub(benchmark::State& state) {
  engine::Engine e;
  load_main(e);
  engine::SceneObject* rig = e.scene().find("Player");
  rig->set_active(true);
  auto* hub = rig->get_component<game::Player_Master>();
  auto* health = rig->get_component<game::Player_Health>();
  long hits = 0;
  for (auto _ : state) {
    health->playerHealth = 100;
    hub->CallEventPlayerHealthDeduction(1);
    if (++hits % 1000 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 70; ++i) e.step(kFrame);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RigHitThroughTheHub)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
