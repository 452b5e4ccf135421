// Fifty animals chasing the player over the main scene's ground: the whole
// headless frame of a level-16 hunt, against the crowd update and physics
// step the libraries alone make for the same crowd in the same world.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "animals/enemy_controller.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// The main scene's level-16 hunt held at 50 live animals, every one chasing.
struct Chase {
  engine::Engine e;
  game::SniperManager* m = nullptr;
  engine::Vec3 centre{0};
  int frame = 0;

  bool start() {
    engine::Log::instance().set_echo(false);
    engine::Random::instance().seed(5);
    engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
    engine::load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
    e.step(kFrame);
    m = game::SniperManager::Instance.get();
    m->levelManager.level_1 = false;
    m->levelManager.level_16 = true;
    m->set_maximum_live(50);
    m->currentLevelEnemyDesired = 1000000;
    m->TimeSpawn = 0;
    m->Playe();
    for (int i = 0; i < 3000 && e.scene().count_with_tag("Enemy") < 50; ++i) e.step(kFrame);
    for (int i = 0; i < 60; ++i) e.step(kFrame);  // the last ones wake
    centre = rig().transform().position();
    for (auto* c : e.scene().find_components<game::EnemyController>()) {
      c->chase_Distance = 1e6f;
      c->attack_Distance = 0;  // never caught: the chase goes on
    }
    return e.scene().count_with_tag("Enemy") >= 50;
  }
  engine::SceneObject& rig() { return *m->playerSniper.currentPlayer; }
  // The player walks a slow circle, so every animal re-targets every frame.
  engine::Vec3 next_target() {
    const float t = static_cast<float>(++frame * kFrame);
    return centre + engine::Vec3(5 * std::cos(t * 0.3f), 0, 5 * std::sin(t * 0.3f));
  }
};

void BM_HuntFrame50AnimalsChasing(benchmark::State& state) {
  Chase c;
  if (!c.start()) state.SkipWithError("never reached 50 live");
  for (auto _ : state) {
    c.rig().transform().set_position(c.next_target());
    c.e.step(kFrame);
  }
  int chasing = 0;
  for (auto* ctl : c.e.scene().find_components<game::EnemyController>())
    chasing += ctl->enemy_State == game::EnemyState::CHASE;
  state.counters["chasing"] = chasing;
}
BENCHMARK(BM_HuntFrame50AnimalsChasing)->Unit(benchmark::kMicrosecond);

// The same crowd on the same mesh and the same physics world, stepped by
// Detour and Bullet directly: re-targeted to the moving player each frame,
// the world stepped at the fixed 0.02 s.
void BM_LibrariesAloneFor50Chasing(benchmark::State& state) {
  Chase c;
  if (!c.start()) state.SkipWithError("never reached 50 live");
  auto& nav = c.e.scene().service<engine::NavMesh>();
  dtCrowd* crowd = nav.crowd();
  std::vector<int> ids;
  for (auto* a : c.e.scene().find_components<engine::NavMeshAgent>())
    if (a->crowd_index >= 0) ids.push_back(a->crowd_index);
  auto& bw = c.e.scene().service<engine::PhysicsWorld>().bullet();
  const dtQueryFilter* filter = crowd->getFilter(0);
  double pending = 0;
  for (auto _ : state) {
    const engine::Vec3 t = c.next_target();
    dtPolyRef ref = 0;
    float pt[3];
    const float ext[3] = {2, 4, 2};
    nav.query()->findNearestPoly(&t.x, ext, filter, &ref, pt);
    for (int id : ids) crowd->requestMoveTarget(id, ref, pt);
    crowd->update(static_cast<float>(kFrame), nullptr);
    for (pending += kFrame; pending >= 0.02; pending -= 0.02)
      bw.world->stepSimulation(0.02f, 0, 0.02f);
  }
  state.counters["agents"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_LibrariesAloneFor50Chasing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
