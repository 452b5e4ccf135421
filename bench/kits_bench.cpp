// Twenty bullets in flight over the generated 400 m terrain, climbing clear of it
// so every step casts: the bullet kit's physics step next to the bare ray casts
// those bullets make (the floor).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/kits/birds.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/bullet_camera.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"

using namespace engine;

namespace {

constexpr int kBullets = 20;
constexpr int kStepsPerFlight = 20;  // 0.4 s of flight, 320 m, then back to the muzzle

struct Range {
  Engine e;
  Scene& s = e.scene();
  PhysicsWorld& world = s.service<PhysicsWorld>();
  std::vector<Vec3> from, dir;
  Range() {
    auto& land = s.create_object("Terrain");
    auto& t = land.add_component<TerrainCollider>();
    t.recipe = TerrainRecipe{.size = 400, .resolution = 401, .seed = 11, .height_scale = 30};
    t.set_enabled(false);
    t.set_enabled(true);
    for (int i = 0; i < kBullets; ++i) {
      const float yaw = 6.2832f * float(i) / kBullets;
      from.push_back({0, t.height_at({0, 0, 0}) + 1.7f, 0});
      dir.push_back(glm::normalize(Vec3(std::sin(yaw), 0.25f, std::cos(yaw))));
    }
    e.step(0.02);
  }
};

void BM_TwentyBulletsPhysicsStep(benchmark::State& state) {
  Range r;
  std::vector<Bullet*> bullets;
  for (int i = 0; i < kBullets; ++i) {
    auto& o = r.s.create_object("Bullet");
    o.transform().set_position(r.from[i]);
    o.transform().set_forward(r.dir[i]);
    bullets.push_back(&o.add_component<Bullet>());
  }
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerFlight == 0)
      for (int i = 0; i < kBullets; ++i) {
        bullets[i]->transform().set_position_and_rotation(r.from[i], look_rotation(r.dir[i]));
        bullets[i]->launch();
      }
    for (Bullet* b : bullets) b->on_physics_step();
  }
  int hit = 0;
  for (Bullet* b : bullets) hit += b->has_hit();
  state.counters["hit"] = hit;
}
BENCHMARK(BM_TwentyBulletsPhysicsStep);

void BM_TwentyBulletsBareRays(benchmark::State& state) {
  Range r;
  const float dt = 0.02f;
  std::vector<Vec3> at(r.from), v(kBullets);
  const LayerMask mask = kits::shot_mask(static_cast<int>(Layers::kDefaultRaycastLayers));
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerFlight == 0)
      for (int i = 0; i < kBullets; ++i) at[i] = r.from[i], v[i] = r.dir[i] * 800.0f;
    for (int i = 0; i < kBullets; ++i) {
      const Vec3 next = v[i] + Vec3(0, -9.81f * dt, 0);
      const Vec3 end = at[i] + (v[i] + next) * 0.5f * dt;
      const Vec3 along = end - at[i];
      const float len = glm::length(along);
      benchmark::DoNotOptimize(
          r.world.raycast(at[i], along / len, len, mask, QueryTriggers::Ignore));
      at[i] = end;
      v[i] = next;
    }
  }
}
BENCHMARK(BM_TwentyBulletsBareRays);

// A shot's start when a bullet camera watches: the flight searched ahead for its hit.
void BM_BulletLaunchWithCamera(benchmark::State& state) {
  Range r;
  r.s.create_object("BulletCamera").add_component<BulletCamera>();
  auto& o = r.s.create_object("Bullet");
  auto& b = o.add_component<Bullet>();
  int i = 0;
  for (auto _ : state) {
    o.transform().set_position_and_rotation(r.from[0], look_rotation(r.dir[i++ % kBullets]));
    b.launch();
  }
}
BENCHMARK(BM_BulletLaunchWithCamera);

// One frame of the scene's flock of ten over the terrain.
void BM_FlockOfTenFrame(benchmark::State& state) {
  Range r;
  auto& flock = r.s.create_object("Birds").add_component<BirdFlock>();
  flock.radius = 110;
  r.e.step(0.02);
  for (auto _ : state) r.e.step(1.0 / 60);
}
BENCHMARK(BM_FlockOfTenFrame);

// The same frame with no flock, to take away.
void BM_EmptyFrame(benchmark::State& state) {
  Range r;
  for (auto _ : state) r.e.step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
