#pragma once
// The physics world of one scene: steps Bullet at the fixed step, keeps the
// colliders where their objects are, delivers trigger and collision callbacks
// and answers ray casts, sphere casts and overlap tests.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/service.hpp"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
namespace physics_detail {
struct BulletWorld;
struct Binding;
}  // namespace physics_detail

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
};

// Whether a query reports trigger volumes; by default it does.
enum class QueryTriggers { Collide, Ignore };

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld : public Service {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void on_fixed_step(double dt) override;
  void on_after_fixed_step() override;

  // Nearest hit along a ray of max_distance (infinite: unbounded).
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                    float max_distance = kInfiniteDistance,
                                    LayerMask mask = Layers::kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit along the ray, nearest first, one per collider.
  std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction,
                                      float max_distance = kInfiniteDistance,
                                      LayerMask mask = Layers::kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
  // A sphere swept along the ray; colliders it starts inside are not reported.
  std::optional<RaycastHit> sphere_cast(const Vec3& origin, float radius, const Vec3& direction,
                                        float max_distance = kInfiniteDistance,
                                        LayerMask mask = Layers::kDefaultRaycastLayers,
                                        QueryTriggers triggers = QueryTriggers::Collide);
  // An upper bound on the height of anything a ray cast straight down through
  // (x, z) with this filter could hit; -infinity where nothing could be. Much
  // cheaper than the cast, for those who need the ground only near it.
  float top_at(float x, float z, LayerMask mask = Layers::kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching or inside the sphere.
  std::vector<Collider*> overlap_sphere(const Vec3& center, float radius,
                                        LayerMask mask = Layers::kAll,
                                        QueryTriggers triggers = QueryTriggers::Collide);

  Vec3 gravity() const;
  void set_gravity(const Vec3& g);

  // Moves every collider to where its object is now. Queries do it once per
  // frame on their own; call it after moving objects to query them at once.
  void sync_transforms();

  // Rebuilds what an object has in the world from its enabled colliders and
  // body; colliders and bodies call it when they are enabled or disabled.
  void refresh(SceneObject& object);
  physics_detail::BulletWorld& bullet();
  physics_detail::Binding* binding_of(const Collider& c) const;
  int binding_count() const;

  // The world of the current scene.
  static PhysicsWorld& current();
  static PhysicsWorld* find(SceneObject& object);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace physics {
// Short forms on the current scene's world.
inline std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                         float max_distance = kInfiniteDistance,
                                         LayerMask mask = Layers::kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsWorld::current().raycast(origin, direction, max_distance, mask, triggers);
}
inline std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction,
                                           float max_distance = kInfiniteDistance,
                                           LayerMask mask = Layers::kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsWorld::current().raycast_all(origin, direction, max_distance, mask, triggers);
}
inline std::optional<RaycastHit> sphere_cast(const Vec3& origin, float radius,
                                             const Vec3& direction,
                                             float max_distance = kInfiniteDistance,
                                             LayerMask mask = Layers::kDefaultRaycastLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsWorld::current().sphere_cast(origin, radius, direction, max_distance, mask,
                                             triggers);
}
inline std::vector<Collider*> overlap_sphere(const Vec3& center, float radius,
                                             LayerMask mask = Layers::kAll,
                                             QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsWorld::current().overlap_sphere(center, radius, mask, triggers);
}
}  // namespace physics

}  // namespace engine
