// Bullet hits and level progress on the main scene: the hit receivers' refresh
// that the spawn step adds, one zone hit on an animal, and the progress
// display's count in a frame of a hunt.
#include <benchmark/benchmark.h>

#include <memory>

#include "animals/damage_manager.hpp"
#include "game/sniper_manager.hpp"
#include "levels/level_progress.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "rifles/hit_zones.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// The main scene 40 s into a level-1 hunt: the first ten animals are out.
game::SniperManager& hunting(engine::Engine& e) {
  engine::Log::instance().set_echo(false);
  engine::install_settings(std::make_unique<engine::MemoryStore>());
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
  e.step(kFrame);
  game::SniperManager& m = *game::SniperManager::Instance;
  m.Playe();
  for (int i = 0; i < 40 * 60; ++i) e.step(kFrame);
  return m;
}

void BM_HitReceiverRefresh(benchmark::State& state) {
  engine::Engine e;
  hunting(e);
  std::size_t n = 0;
  for (auto _ : state) {
    auto found = e.scene().find_components<engine::BulletHitReceiver>();
    n = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["receivers"] = static_cast<double>(n);
  state.counters["objects"] = static_cast<double>(e.scene().objects().size());
}
BENCHMARK(BM_HitReceiverRefresh)->Unit(benchmark::kMicrosecond);

void BM_HuntFrame(benchmark::State& state) {
  engine::Engine e;
  hunting(e);
  for (auto _ : state) e.step(kFrame);
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMicrosecond);

void BM_ZoneHitOnAnAnimal(benchmark::State& state) {
  engine::Engine e;
  hunting(e);
  engine::SceneObject* animal = e.scene().find_with_tag("Enemy");
  auto* zone = animal->find("Head")->get_component<game::Hit_Head>();
  zone->hitEffect = {};  // the hit alone, not the splash's copies
  auto* damage = animal->get_component<game::DamageManager>();
  engine::SceneObject& shot = e.scene().create_object("Shot");
  auto& bullet = shot.add_component<engine::Bullet>();
  engine::RaycastHit hit;
  hit.point = zone->transform().position();
  for (auto _ : state) {
    damage->hp = 1'000'000'000;
    zone->OnHit(hit, bullet);
  }
}
BENCHMARK(BM_ZoneHitOnAnAnimal)->Unit(benchmark::kNanosecond);

void BM_ProgressCount(benchmark::State& state) {
  engine::Engine e;
  hunting(e);
  auto* progress = e.scene().find_component<game::LevelProgress>();
  for (auto _ : state) progress->on_update();
}
BENCHMARK(BM_ProgressCount)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
