// Ray casts over the generated 400 m terrain with 100 animal colliders, next
// to the same query on a bare Bullet world; and one physics step.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/engine.hpp"
#include "platform/physics/bullet_world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

using namespace engine;

namespace {

const TerrainRecipe kTerrain{.size = 400, .resolution = 401, .seed = 11, .height_scale = 30};

// A scene of terrain and 100 animals, each a box with a sphere for a head on a child object, plus
// as many small capsule bodies as asked for. The scene owns the objects; the pointers here are
// borrowed.
struct Hunt {
  Engine e;
  Scene& s = e.scene();
  TerrainCollider* terrain = nullptr;
  std::vector<SceneObject*> animals;
  explicit Hunt(int bodies = 0) {
    auto& land = s.create_object("Terrain");
    terrain = &land.add_component<TerrainCollider>();
    terrain->recipe = kTerrain;
    // Restarts the collider, because its recipe was assigned after it had been added.
    terrain->set_enabled(false);
    terrain->set_enabled(true);
    // A fixed seed repeats the layout on each run. The animals draw their numbers before the cases
    // do, so the body count does not shift them.
    std::mt19937 rng(5);
    // Keeps the animals 20 m inside the edges of the land, which reaches 200 m each way.
    std::uniform_real_distribution<float> u(-180, 180);
    for (int i = 0; i < 100; ++i) {
      auto& a = s.create_object("Animal");
      const float x = u(rng), z = u(rng);
      // The box is 1.2 m high, so a centre 0.8 m up leaves its underside 0.2 m above the ground at
      // that point.
      a.transform().set_position({x, terrain->height_at({x, 0, z}) + 0.8f, z});
      a.add_component<BoxCollider>().set_size({0.8f, 1.2f, 2});
      // The head must stay the first child: the bare Bullet benchmark finds it as children()[0].
      auto& head = s.create_object("Head", &a);
      head.transform().set_local_position({0, 0.5f, 1.2f});
      head.add_component<SphereCollider>().set_radius(0.3f);
      animals.push_back(&a);
    }
    for (int i = 0; i < bodies; ++i) {
      auto& c = s.create_object("Case");
      const float x = u(rng) * 0.1f, z = u(rng) * 0.1f;
      // The cases start within 18 m of the centre, each 0.1 m higher than the last: with 20 of
      // them, from 2 to 3.9 m above the ground.
      c.transform().set_position({x, terrain->height_at({x, 0, z}) + 2 + i * 0.1f, z});
      auto& cap = c.add_component<CapsuleCollider>();
      cap.radius = 0.01f;
      cap.height = 0.05f;
      // The size fields are written directly, so the capsule is restarted to take them up before
      // the body is added.
      cap.set_enabled(false);
      cap.set_enabled(true);
      c.add_component<Rigidbody>().mass = 0.02f;
    }
    e.step(0.02);
  }
};

// Eye-height rays in random directions, falling 1 m in 50. The seed is fixed, so both ray
// benchmarks cast the same 256.
struct Rays {
  std::vector<Vec3> from, dir;
  explicit Rays(const TerrainCollider& t) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(-150, 150), a(0, 6.2832f);
    for (int i = 0; i < 256; ++i) {
      const float x = u(rng), z = u(rng), yaw = a(rng);
      from.push_back({x, t.height_at({x, 0, z}) + 1.7f, z});
      dir.push_back(glm::normalize(Vec3(std::sin(yaw), -0.02f, std::cos(yaw))));
    }
  }
};

void BM_Ray1000mOurs(benchmark::State& state) {
  Hunt h;
  Rays r(*h.terrain);
  auto& w = h.s.service<PhysicsWorld>();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto hit = w.raycast(r.from[i % 256], r.dir[i % 256], 1000);
    hits += hit.has_value();
    ++i;
  }
  // The share of rays that struck something: 192 of 256 gives 0.75. It shows how much of the
  // timing is misses.
  state.counters["hit_rate"] = double(hits) / double(i);
}
BENCHMARK(BM_Ray1000mOurs);

void BM_Ray1000mBullet(benchmark::State& state) {
  // The same shapes in a bare world, the floor our query is measured against.
  Hunt h;
  Rays r(*h.terrain);
  physics_detail::BulletWorld bw;
  // Bullet's height field keeps a pointer to the heights and does not copy them, so this handle
  // must outlive the shape.
  auto data = h.terrain->data();
  btHeightfieldTerrainShape hf(data->resolution(), data->resolution(), data->heights().data(),
                               data->min_height(), data->max_height(), 1, true);
  // The shape's grid has a spacing of 1, so x and z are stretched to the cell size; heights are
  // already in metres.
  hf.setLocalScaling(btVector3(data->cell_size(), 1, data->cell_size()));
  hf.buildAccelerator();
  btCollisionObject ground;
  ground.setCollisionShape(&hf);
  // Bullet centres a height field on the middle of its height range. Raising it by that middle
  // puts the heights back: a range of 2 to 30 needs 16.
  ground.setWorldTransform(btTransform(
      btQuaternion::getIdentity(), btVector3(0, (data->min_height() + data->max_height()) / 2, 0)));
  bw.world->addCollisionObject(&ground);
  // Bullet takes half extents, so this is the animals' 0.8 x 1.2 x 2 box.
  btBoxShape box(btVector3(0.4f, 0.6f, 1));
  btSphereShape head(0.3f);
  std::vector<std::unique_ptr<btCollisionObject>> objs;
  for (auto* a : h.animals) {
    for (int k = 0; k < 2; ++k) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(k ? static_cast<btCollisionShape*>(&head) : &box);
      // Pass 0 places the body and pass 1 the head. Positions are enough, since neither has been
      // turned.
      const Vec3 p = k ? a->children()[0]->transform().position() : a->transform().position();
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), physics_detail::bt(p)));
      bw.world->addCollisionObject(o.get());
      objs.push_back(std::move(o));
    }
  }
  bw.world->updateAabbs();
  std::size_t i = 0;
  for (auto _ : state) {
    const btVector3 from = physics_detail::bt(r.from[i % 256]);
    const btVector3 to = physics_detail::bt(r.from[i % 256] + r.dir[i % 256] * 1000.0f);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    bw.world->rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
    ++i;
  }
  // The world holds bare pointers, and these objects are destroyed before it, so they have to be
  // taken out first.
  for (auto& o : objs) bw.world->removeCollisionObject(o.get());
  bw.world->removeCollisionObject(&ground);
}
BENCHMARK(BM_Ray1000mBullet);

// Resting: the cases have come to rest and sleep. Flying: they are thrown up
// again every second, so most steps move them.
void BM_PhysicsStep100Animals20Bodies(benchmark::State& state) {
  const bool flying = state.range(0) == 1;
  Hunt h(20);
  auto& w = h.s.service<PhysicsWorld>();
  auto cases = h.s.find_components<Rigidbody>();
  int frame = 0;
  for (auto _ : state) {
    // The animals walk a little every step, as they do in a hunt.
    const float dx = (frame % 2) ? 0.05f : -0.05f;
    // Even frames move the herd back 0.05 m and odd frames return it, so the colliders change on
    // each step without drifting.
    for (auto* a : h.animals) a->transform().translate({dx, 0, 0}, Space::World);
    if (flying && frame % 50 == 0)
      for (std::size_t i = 0; i < cases.size(); ++i) {
        // Woken first, so that a sleeping case takes part in the simulation again. The sideways
        // speed cycles through -0.3, 0 and 0.3 to spread them.
        cases[i]->wake_up();
        cases[i]->set_velocity({0.3f * float(i % 3) - 0.3f, 3, 0.2f});
      }
    ++frame;
    // The service's two step calls are made directly and in this order, leaving the rest of the
    // engine out of the timing.
    w.on_fixed_step(0.02);
    w.on_after_fixed_step();
  }
}
BENCHMARK(BM_PhysicsStep100Animals20Bodies)->Arg(0)->Arg(1)->ArgName("flying");

}  // namespace

BENCHMARK_MAIN();
