// The rifle's own work in a frame, zoomed with automatic shooting on so both
// probes cast, over the generated terrain: its update and physics step next to
// the two bare ray casts its probes make (the floor).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/settings.hpp"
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

}  // namespace

BENCHMARK_MAIN();
