// The generated world: loading the main scene headless (the terrain's heights,
// objects placed on the ground, no look) against loading it for a window (the
// ground chunks, the hills beyond, trees, rocks and grass built too), and the
// navigation mesh over that terrain.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/physics/terrain_data.hpp"
#include "platform/render/generated_world.hpp"

namespace {

const char* const kMainScene = SH_SOURCE_DIR "/assets/scenes/main.json";

void load_main_scene(benchmark::State& state, bool headless) {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::NavMesh::set_cache_folder({});
  long parts = 0;
  for (auto _ : state) {
    engine::Engine e({.headless = headless});
    engine::load_scene_file(e.scene(), kMainScene);
    if (auto* w = e.scene().find_component<engine::GeneratedWorld>()) parts = w->built_parts();
  }
  state.counters["look_parts"] = double(parts);
}

void BM_MainSceneLoadHeadless(benchmark::State& state) { load_main_scene(state, true); }
BENCHMARK(BM_MainSceneLoadHeadless)->Unit(benchmark::kMillisecond);

void BM_MainSceneLoadForAWindow(benchmark::State& state) { load_main_scene(state, false); }
BENCHMARK(BM_MainSceneLoadForAWindow)->Unit(benchmark::kMillisecond);

// The navigation mesh over the main scene's terrain, built afresh (no cache).
void BM_MainSceneNavMeshBuild(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::NavMesh::set_cache_folder({});
  engine::Engine e({.headless = true});
  engine::load_scene_file(e.scene(), kMainScene);
  for (auto _ : state) {
    engine::NavMesh nav;
    benchmark::DoNotOptimize(nav.build(e.scene()));
  }
}
BENCHMARK(BM_MainSceneNavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heights alone, as the first load of a run builds them (later loads share them).
void BM_TerrainHeights129(benchmark::State& state) {
  const engine::TerrainRecipe r{.size = 400,
                                .resolution = 129,
                                .seed = 3,
                                .height_scale = 30,
                                .feature_size = 120,
                                .flat_radius = 25};
  for (auto _ : state) benchmark::DoNotOptimize(engine::TerrainData(r).max_height());
}
BENCHMARK(BM_TerrainHeights129)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
