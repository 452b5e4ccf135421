#include "platform/physics/bullet_world.hpp"

namespace engine::physics_detail {

namespace {

// The default pools hold 4,096 contacts and 4,096 pair algorithms, several
// megabytes touched at start; a hunt has a few hundred pairs, and more than the
// pool holds come from the heap instead.
btDefaultCollisionConstructionInfo pool_sizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

BulletWorld::BulletWorld()
    : config(std::make_unique<btDefaultCollisionConfiguration>(pool_sizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get())) {
  world->setGravity(btVector3(0, -9.81f, 0));
  // Colliders that only their objects move update their boxes when moved.
  world->setForceUpdateAllAabbs(false);
  // Pairs are looked for once a step over the moved boxes together, not again
  // for each box as it moves: fifty animals' hit zones move every step.
  broadphase->m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

}  // namespace engine::physics_detail
