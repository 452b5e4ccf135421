// The headless hunting frame of the main scene at 0, 50 and 200 live animals,
// beside its floor measured in the same loop: one physics step and one crowd
// update of the libraries alone, and one virtual call per component that has
// per-frame work. "ratio" is the frame over that floor.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/sniper_manager.hpp"
#include "levels/pools/object_pooler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kMainScene = SH_SOURCE_DIR "/assets/scenes/main.json";

// The least a frame can do for each component with work: one call it cannot skip.
struct Work {
  virtual ~Work() = default;
  virtual void run() { benchmark::ClobberMemory(); }
};

std::size_t components_with_work(engine::Scene& s) {
  std::size_t n = 0;
  for (auto& o : s.objects())
    if (o->active_in_hierarchy())
      for (auto& c : o->components())
        if (c->is_active_and_enabled() &&
            (c->class_info().phases & (engine::kUpdate | engine::kLateUpdate)))
          ++n;
  return n;
}

// Set, SH_COUNT_FRAMES=n plays n frames with callgrind counting only the
// frames and their floors (bench/count_frame_instructions runs it): on a busy
// machine times move by half from run to run, instruction counts do not.
int frames_to_count() {
  const char* n = std::getenv("SH_COUNT_FRAMES");
  return n ? std::atoi(n) : 0;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_HuntingFrameBesideItsFloor(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::Random::instance().seed(5);
  engine::Engine e;
  e.load_scene("main", [](engine::Scene& s) { engine::load_scene_file(s, kMainScene); });
  e.step(kFrame);
  game::SniperManager& m = *game::SniperManager::Instance;
  // Enough copies for the count asked, built when the hunt enables the pools.
  if (auto* pooler = game::ObjectPooler::Instance.get())
    for (auto& pool : pooler->pools) pool.size = std::max(pool.size, wanted / 8 + 2);
  m.levelManager.level_1 = false;
  m.levelManager.level_16 = true;
  m.set_maximum_live(wanted);
  m.currentLevelEnemyDesired = 1000000;
  m.TimeSpawn = 0;
  m.Playe();
  // The hunt begins 2.8 s after Play, when the pools are built: at 0 live the
  // loop below would not wait for that, and the timing would count it.
  for (int i = 0; i < 3 * 60; ++i) e.step(kFrame);
  for (int i = 0; i < 6000 && e.scene().count_with_tag("Enemy") < std::size_t(wanted); ++i)
    e.step(kFrame);

  auto& physics = e.scene().service<engine::PhysicsWorld>();
  dtCrowd* crowd = e.scene().service<engine::NavMesh>().crowd();
  std::vector<std::unique_ptr<Work>> work;
  const std::size_t with_work = components_with_work(e.scene());
  state.counters["with_work"] = static_cast<double>(with_work);
  for (std::size_t i = with_work; i > 0; --i) work.push_back(std::make_unique<Work>());

  double frame = 0, floor = 0;
  auto play_one = [&] {
    auto t0 = std::chrono::steady_clock::now();
    e.step(kFrame);
    frame += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    physics.bullet().world->stepSimulation(btScalar(0.02), 0);
    if (crowd) crowd->update(float(kFrame), nullptr);
    for (auto& w : work) w->run();
    floor += seconds_since(t0);
  };
  if (const int counted = frames_to_count(); counted > 0) {
    for (int i = 0; i < counted; ++i) {
      CALLGRIND_TOGGLE_COLLECT;
      play_one();
      CALLGRIND_TOGGLE_COLLECT;
    }
    for (auto _ : state) {
    }
    return;
  }
  for (auto _ : state) play_one();
  const double n = static_cast<double>(state.iterations());
  state.counters["live"] = static_cast<double>(e.scene().count_with_tag("Enemy"));
  state.counters["objects"] = static_cast<double>(e.scene().objects().size());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["floor_us"] = floor / n * 1e6;
  state.counters["ratio"] = floor > 0 ? frame / floor : 0;
}
BENCHMARK(BM_HuntingFrameBesideItsFloor)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->ArgName("live")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
