// The rifle's own work in a frame, zoomed with automatic shooting on so both
// probes cast, over the generated terrain: its update and physics step next to
// the two bare ray casts its probes make (the floor). Then the shot replay's
// update: closed, before and after a shot, and open, following a 250-point path.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/sniper_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/kits/shot_log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
#include "rifles/shot_replay.hpp"
#include "rifles/sniper_main.hpp"

using namespace engine;

namespace {

constexpr int kAutoShootLayers = -1 & ~((1 << 2) | (1 << 9) | (1 << 10));

struct Rig {
  Engine e;
  Scene& s = e.scene();
  game::Sniper_Main* rifle = nullptr;
  Rig() {
    install_settings(std::make_unique<MemoryStore>());
    auto& land = s.create_object("Terrain");
    auto& t = land.add_component<TerrainCollider>();
    t.recipe = TerrainRecipe{.size = 400, .resolution = 129, .seed = 3, .height_scale = 30};
    t.set_enabled(false);
    t.set_enabled(true);
    const Json clips = Json::array({{{"name", "Idle"}, {"length", 2}, {"wrapMode", "Loop"}},
                                    {{"name", "Bolt"}, {"length", 1}}});
    const Json rifle_desc = {{"name", "Rifle"},
                             {"components",
                              {{{"type", "Sniper_Main"},
                                {"sniperAuto", true},
                                {"NormalCamera", "/Player/View"},
                                {"ZoomFOVLists", {20, 10, 5}},
                                {"birdLayer", 1 << 11},
                                {"autoShootLayer", kAutoShootLayers}},
                               {{"type", "Animation"}, {"clips", clips}, {"clip", "Idle"}},
                               {{"type", "AudioSource"}, {"playOnAwake", false}}}}};
    const Json scene = {
        {"objects",
         {{{"name", "Manager"},
           {"components", {{{"type", "SniperManager"}}, {{"type", "SniperShopManager"}}}}},
          {{"name", "Player"},
           {"layer", 10},
           {"position", {0, t.height_at({0, 0, 0}) + 1, 0}},
           {"children",
            {{{"name", "View"},
              {"tag", "MainCamera"},
              {"position", {0, 0.65, 0}},
              {"rotation", {5, 0, 0}},
              {"components", {{{"type", "Camera"}}, {{"type", "LookController"}}}},
              {"children", {rifle_desc}}}}}}}}};
    load_scene_json(s, scene, "bench");
    rifle = s.find("Player/View/Rifle")->get_component<game::Sniper_Main>();
    for (int i = 0; i < 30; ++i) e.step(1.0 / 60);
    rifle->Zoom();
    rifle->_AutoShoot = true;
    e.step(1.0 / 60);
  }
  ~Rig() { install_settings(nullptr); }
};

void BM_RifleUpdateAndPhysicsStep(benchmark::State& state) {
  Rig r;
  for (auto _ : state) {
    r.rifle->on_update();
    r.rifle->on_physics_step();
  }
}
BENCHMARK(BM_RifleUpdateAndPhysicsStep);

void BM_RifleProbesBareRayCasts(benchmark::State& state) {
  Rig r;
  const Transform& view = r.s.find("Player/View")->transform();
  PhysicsWorld& world = r.s.service<PhysicsWorld>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.raycast(view.position(), view.forward(), kInfiniteDistance,
                                           static_cast<LayerMask>(kAutoShootLayers)));
    benchmark::DoNotOptimize(
        world.raycast(view.position(), view.forward(), kInfiniteDistance, 1u << 11));
  }
}
BENCHMARK(BM_RifleProbesBareRayCasts);

// A shot of 250 steps in the scene's log; the replay on its own object.
struct Replay {
  Engine e;
  Scene& s = e.scene();
  game::ShotReplay* replay = nullptr;
  game::SniperManager* manager = nullptr;
  Replay() {
    Log::instance().set_echo(false);
    install_settings(std::make_unique<MemoryStore>());
    manager = &s.create_object("Manager").add_component<game::SniperManager>();
    auto& o = s.create_object("ShotReplay");
    o.add_component<Camera>();
    replay = &o.add_component<game::ShotReplay>();
    e.step(1.0 / 60);
  }
  void log_shot() {
    ShotRecord r;
    r.begin({0, 1.7f, 0}, {0, 0, 1});
    for (int i = 1; i < 250; ++i) r.add_point({0.001f * i, 1.7f - 0.0001f * i * i, 16.4f * i});
    r.finish({0.25f, -4.5f, 4100}, 5);
    ShotLog::of(s).keep(r);
  }
};

void BM_ShotReplayClosedUpdate(benchmark::State& state) {
  Replay r;
  if (state.range(0)) r.log_shot();
  r.replay->on_update();  // takes the new shot in
  for (auto _ : state) r.replay->on_update();
}
BENCHMARK(BM_ShotReplayClosedUpdate)->Arg(0)->Arg(1);

// Open, as the player watches it: the path up to the bullet and the view beside it.
void BM_ShotReplayOpenUpdate(benchmark::State& state) {
  Replay r;
  r.log_shot();
  r.replay->on_update();
  // As in a hunt, the only time the replay opens.
  game::SniperManager::_GameStarted = true;
  r.manager->gameMode = game::GameMode::Playing;
  r.manager->menu.inHome = true;
  r.replay->ShowShotReplay();
  for (auto _ : state) r.replay->on_update();
  state.counters["open"] = r.replay->showing();
}
BENCHMARK(BM_ShotReplayOpenUpdate);

}  // namespace

BENCHMARK_MAIN();
