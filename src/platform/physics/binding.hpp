#pragma once
// What one object has in the Bullet world: one collision object per collider,
// or one body carrying all the colliders of its object.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/physics/bullet_world.hpp"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class TerrainCollider;
}  // namespace engine

namespace engine::physics_detail {

struct Binding {
  enum class Kind { Static, Trigger, Character, Body };
  Kind kind = Kind::Static;
  SceneObject* object = nullptr;
  std::vector<Collider*> colliders;  // a body's in compound child order
  Rigidbody* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> child_shapes;
  std::unique_ptr<btCollisionObject> co;  // a btRigidBody for Kind::Body
  // The pose last written into Bullet, to tell when the object was moved.
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  int layer = 0;  // as last given to Bullet, which queries filter by
  // Transform::last_change() when that pose was read; unmoved since, no need to read it.
  std::uint64_t synced_at = 0;
  // The roomy broadphase box a moved static collider was last given; it is
  // given a new one only once its shape leaves this.
  btVector3 room_lo{0, 0, 0}, room_hi{0, 0, 0};
  bool roomy = false;
  // A single terrain's collider, read by column queries many times a frame.
  const TerrainCollider* terrain = nullptr;

  Collider* collider_at(int child_index) const {
    if (child_index >= 0 && child_index < int(colliders.size())) return colliders[child_index];
    return colliders.empty() ? nullptr : colliders.front();
  }
  btRigidBody* rigid() const {
    return kind == Kind::Body ? btRigidBody::upcast(co.get()) : nullptr;
  }
};

inline Binding* binding_of(const btCollisionObject* co) {
  return static_cast<Binding*>(co->getUserPointer());
}

}  // namespace engine::physics_detail
