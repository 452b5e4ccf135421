#pragma once
// The Bullet objects of one world, created and freed together in the right order.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>

#include "platform/core/math.hpp"

namespace engine::physics_detail {

struct BulletWorld {
  BulletWorld();
  ~BulletWorld();
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
};

// Broadphase groups. Colliders moved only by their objects never pair with
// each other (terrain, scenery and animals would otherwise meet every step);
// they meet bodies, triggers and characters.
enum Group : int {
  kBodyGroup = 1,
  kStaticGroup = 2,
  kTriggerGroup = 4,
  kCharacterGroup = 8,
};
inline constexpr int kStaticMask = kBodyGroup | kTriggerGroup | kCharacterGroup;
inline constexpr int kBodyMask = kBodyGroup | kStaticGroup | kTriggerGroup | kCharacterGroup;
inline constexpr int kTriggerMask = kBodyGroup | kStaticGroup | kCharacterGroup;
inline constexpr int kCharacterMask = kBodyGroup | kStaticGroup | kTriggerGroup;

inline btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::physics_detail
