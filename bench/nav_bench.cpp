// Navigation on the generated 400 m terrain: building the mesh, loading it
// from the cache, and 50 agents chasing a moving target, ours next to a bare
// DetourCrowd driving the same agents on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

using namespace engine;

namespace {

// The fixed seed gives the same land on each run, so timings can be compared. 401 samples leave
// 400 gaps along the 400 m side, one per metre.
const TerrainRecipe kTerrain{.size = 400, .resolution = 401, .seed = 11, .height_scale = 30};

// The process id keeps two runs at once out of each other's cache. Callers ask for the path again
// instead of keeping it, so it has to come out the same throughout the process.
std::filesystem::path bench_cache() {
  return std::filesystem::temp_directory_path() / ("sh-nav-bench-" + std::to_string(::getpid()));
}

// Members initialise in the order written: the scene reference needs the engine above it. The
// terrain pointer is borrowed from the scene.
struct Land {
  Engine e;
  Scene& s = e.scene();
  TerrainCollider* terrain;
  Land() {
    auto& land = s.create_object("Terrain");
    terrain = &land.add_component<TerrainCollider>();
    terrain->recipe = kTerrain;
    terrain->nav_static = true;
    // The recipe and nav_static are filled in after add_component has returned, so the collider is
    // switched off and on to start again with them in place.
    terrain->set_enabled(false);
    terrain->set_enabled(true);
  }
  Vec3 at(float x, float z) { return {x, terrain->height_at({x, 0, z}), z}; }
};

// Tiles only, on one thread or on as many as the builder takes.
void BM_NavMeshBuild400m(benchmark::State& state) {
  Land l;
  NavInput in;
  in.terrains.push_back({l.terrain->data(), Vec3(0)});
  const NavBuildSettings settings;
  // The argument goes straight in as the thread count; 0 leaves the number to the builder.
  for (auto _ : state) benchmark::DoNotOptimize(build_nav_tiles(in, settings, int(state.range(0))));
}
// Wall time is needed here because CPU time of the calling thread would miss work done on other
// threads. The iteration count is fixed since each build is long.
BENCHMARK(BM_NavMeshBuild400m)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_NavMeshCacheLoad400m(benchmark::State& state) {
  Land l;
  NavMesh::set_cache_folder(bench_cache());
  auto& nav = l.s.service<NavMesh>();
  // This untimed build writes the cache file that the timed builds load and that the floor reads.
  nav.build(l.s);
  // The floor: the cache file's bytes read into memory, nothing checked or installed.
  const auto file = std::filesystem::directory_iterator(bench_cache())->path();
  // Sized once, so the floor's timing holds no allocation.
  std::vector<char> bytes(std::filesystem::file_size(file));
  // The two halves are timed by hand because the benchmark's own figure covers both together.
  double load = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nav.build(l.s);
    auto t1 = std::chrono::steady_clock::now();
    std::ifstream(file, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    auto t2 = std::chrono::steady_clock::now();
    load += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
    // A build from scratch would pass for a slow load, so it fails the run.
    if (!nav.loaded_from_cache()) state.SkipWithError("not from cache");
  }
  // Summed seconds become milliseconds per iteration: 0.06 s over 3 loads gives 20.
  state.counters["load_ms"] = load / double(state.iterations()) * 1e3;
  state.counters["floor_ms"] = floor / double(state.iterations()) * 1e3;
  state.counters["ratio"] = floor > 0 ? load / floor : 0;
  std::filesystem::remove_all(bench_cache());
}
BENCHMARK(BM_NavMeshCacheLoad400m)->Unit(benchmark::kMillisecond);

// The main scene's mesh from its own terrain, until it is ready for agents:
// built (and written), or read from the cache.
void BM_MainSceneNavMesh(benchmark::State& state) {
  const bool cached = state.range(0) == 1;
  Engine e;
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
  NavMesh::set_cache_folder(bench_cache());
  auto& nav = e.scene().service<NavMesh>();
  // Fills the cache before the loop, so that the first cached iteration already finds a file.
  nav.build(e.scene());
  for (auto _ : state) {
    // With the folder gone the build has to do the full work and write its file again; the removal
    // itself falls inside the timing.
    if (!cached) std::filesystem::remove_all(bench_cache());
    if (!nav.build(e.scene()) || nav.loaded_from_cache() != cached) state.SkipWithError("no mesh");
  }
  std::filesystem::remove_all(bench_cache());
  // The folder is set on NavMesh itself, not on this scene's service, so it would outlast the
  // engine.
  NavMesh::set_cache_folder({});
}
BENCHMARK(BM_MainSceneNavMesh)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cached")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Circles the origin at 30 m and 0.3 rad/s, which is 9 m/s, faster than the agents' 6, so they do
// not settle at a goal. The height is left at 0 for the caller to fill in.
Vec3 target_at(int frame) {
  const float t = frame / 60.0f;
  return {30 * std::cos(t * 0.3f), 0, 30 * std::sin(t * 0.3f)};
}

void BM_Chase50Agents(benchmark::State& state) {
  const bool ours = state.range(0) == 1;
  Land l;
  NavMesh::set_cache_folder(bench_cache());
  auto& nav = l.s.service<NavMesh>();
  nav.build(l.s);
  std::vector<NavMeshAgent*> agents;
  std::vector<int> raw;
  // The bare variant drives the service's own crowd directly, which keeps mesh and crowd setup
  // equal for both.
  dtCrowd* crowd = nav.crowd();
  for (int i = 0; i < 50; ++i) {
    // 0.1257 is about a fiftieth of a full turn, so the agents ring the origin, on radii of 60 to
    // 92 m in steps of 8. Agent 7 stands at 0.88 rad and 76 m.
    const float a = i * 0.1257f, r = 60 + (i % 5) * 8;
    const Vec3 p = l.at(r * std::cos(a), r * std::sin(a));
    if (ours) {
      auto& o = l.s.create_object("Animal");
      o.transform().set_position(p);
      auto& ag = o.add_component<NavMeshAgent>();
      ag.speed = 6;
      agents.push_back(&ag);
    } else {
      dtCrowdAgentParams prm{};
      prm.radius = 0.5f;
      prm.height = 2;
      prm.maxAcceleration = 8;
      prm.maxSpeed = 6;
      prm.collisionQueryRange = 6;
      prm.pathOptimizationRange = 15;
      prm.separationWeight = 2;
      prm.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      prm.obstacleAvoidanceType = 1;
      // Detour reads three floats from the address of x, so x, y and z must lie next to each
      // other. The returned index is what requestMoveTarget takes.
      raw.push_back(crowd->addAgent(&p.x, &prm));
    }
  }
  const dtQueryFilter* filter = crowd->getFilter(0);
  int frame = 0;
  // Far outside the land, so the first frame is sure to set a target.
  Vec3 last_target(1e9f);
  for (auto _ : state) {
    Vec3 t = l.at(target_at(frame).x, target_at(frame).z);
    ++frame;
    if (ours) {
      for (auto* a : agents) a->set_destination(t);
      // Advances the navigation service alone, to keep the rest of the engine's step out of the
      // comparison.
      nav.on_advance(1.0 / 60);
    } else {
      // Re-target only when the target has moved, as our agents do.
      if (glm::distance(t, last_target) > 0.1f) {
        // One lookup serves all the agents. The target moves 30 x 0.3 / 60 = 0.15 m a frame, above
        // the 0.1 m threshold, so this runs every frame. The extents are half sizes: the search
        // box is 4 x 8 x 4 m round the target.
        dtPolyRef ref;
        float pt[3];
        const float ext[3] = {2, 4, 2};
        nav.query()->findNearestPoly(&t.x, ext, filter, &ref, pt);
        for (int id : raw) crowd->requestMoveTarget(id, ref, pt);
        last_target = t;
      }
      crowd->update(1.0f / 60, nullptr);
    }
  }
  std::filesystem::remove_all(bench_cache());
}
BENCHMARK(BM_Chase50Agents)->Arg(0)->Arg(1)->ArgName("ours")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
