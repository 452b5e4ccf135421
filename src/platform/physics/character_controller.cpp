/*
 * Moves an upright capsule by sweeping it through the Bullet world instead of simulating it as a
 * body. move() turns the object's position into the capsule's centre, pushes it out of overlaps,
 * lets MoveSolver try the move, then writes the result to the transform, the binding and Bullet.
 * grounded_ carries over between moves: it decides whether the next one may climb a step and reach
 * down for the ground. simple_move() adds falling and goes through move().
 */
#include "platform/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"
#include "platform/physics/binding.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/query_filter.hpp"

namespace engine {

using namespace physics_detail;

ENGINE_REGISTER_COMPONENT(CharacterController);

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

// What the capsule stops against: everything solid but itself, triggers and
// loose bodies (a spent case must not trip the player).
bool blocks(const btCollisionObject* co, const btCollisionObject* self) {
  if (co == self) return false;
  auto* b = binding_of(co);
  if (!b || b->kind == Binding::Kind::Trigger || b->object->marked_for_removal()) return false;
  // A body that is static or kinematic still blocks, since the capsule cannot be expected to push
  // it aside.
  if (b->kind == Binding::Kind::Body && !co->isStaticOrKinematicObject()) return false;
  return !(co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  btVector3 direction;
  // from and to must differ, or the direction cannot be normalized; sweep() returns early on tiny
  // motions for this reason.
  Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* s)
      : ClosestConvexResultCallback(from, to), self(s), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  // Returning 1 without calling the base leaves the closest fraction as it was, so a skipped
  // surface does not hide a farther one. The normal comes in the hit object's space unless
  // in_world is set, hence the rotation.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool in_world) override {
    const btVector3 n =
        in_world ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces we are moving away from or along do not stop us (no corner jitter).
    if (n.dot(direction) > -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, in_world);
  }
};

// Finds the worst overlap. Distances are negative inside a solid and depth starts at 0, so near
// misses do not count. Bullet's normal points from B toward A; the sign turns it toward the
// capsule when that is B.
struct Deepest : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 push{0, 0, 0};
  btScalar depth = 0;
  explicit Deepest(const btCollisionObject* s) : self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < depth) {
      depth = cp.getDistance();
      const btScalar sign = a->getCollisionObject() == self ? 1 : -1;
      push = cp.m_normalWorldOnB * sign;
    }
    return 0;
  }
};

struct Hit {
  bool hit = false;
  float travel = 0;  // how far the capsule may go, skin kept
  Vec3 normal{0, 1, 0};
};

}  // namespace

// One attempt at a move, in three passes: up (the upward part and the step),
// sideways with sliding, and down (the downward part, the step back and a
// short probe for the ground while grounded).
struct MoveSolver {
  btCollisionWorld& world;
  const btConvexShape& shape;
  btCollisionObject& self;
  // cos_slope is the least upward part of a walkable surface's normal: about 0.71 for a limit of
  // 45 degrees, smaller normals being steeper.
  float skin, cos_slope;

  Hit sweep(const Vec3& from, const Vec3& motion) const {
    Hit h;
    const float len = glm::length(motion);
    if (len < 1e-6f) return h;
    const btTransform a(btQuaternion::getIdentity(), bt(from));
    const btTransform b(btQuaternion::getIdentity(), bt(from + motion));
    Sweep cb(a.getOrigin(), b.getOrigin(), &self);
    world.convexSweepTest(&shape, a, b, cb, 0);
    h.travel = len;
    if (!cb.hasHit()) return h;
    h.hit = true;
    // Stops one skin short of the surface: a 1 m motion hit halfway with a skin of 0.02 travels
    // 0.48. A hit nearer than the skin gives 0, never a move backward.
    h.travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
    h.normal = glm::normalize(gl(cb.m_hitNormalWorld));
    return h;
  }

  // Each round moves out of the deepest contact only, then measures again, as leaving one solid
  // may enter another. With a skin of 0.02, an overlap of 0.03 moves the capsule 0.04, while one
  // under 0.01 is left alone. It leaves Bullet's transform changed; move() writes the final one.
  void recover(Vec3& pos) const {
    for (int i = 0; i < kRecoverIterations; ++i) {
      self.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(pos)));
      Deepest cb(&self);
      world.contactTest(&self, cb);
      if (cb.depth > -skin * 0.5f) return;
      pos += gl(cb.push) * (-cb.depth + skin * 0.5f);
    }
  }

  struct Result {
    Vec3 pos;
    unsigned flags = kCollidedNone;
    bool grounded = false;
    Vec3 ground_normal{0, 1, 0};
  };

  // Climbing a 0.2 m stair with a step of 0.3 and a skin of 0.02: the capsule hovers 0.02 over the
  // floor, rises 0.3, slides over the stair and sweeps down 0.12 to its top, stopping at 0.22, a
  // skin above it. pos is a copy, so move() can try again from the same start.
  Result attempt(Vec3 pos, const Vec3& delta, float step, bool probe) const {
    Result r;
    const float up = std::max(delta.y, 0.0f), down = std::max(-delta.y, 0.0f);
    float stepped = 0;
    if (up + step > 0) {
      const Hit h = sweep(pos, Vec3(0, up + step, 0));
      pos.y += h.travel;
      if (h.hit) r.flags |= kCollidedAbove;
      // Only the rise beyond the requested upward motion is taken back later; under a low ceiling
      // that may be less than step.
      stepped = std::max(0.0f, h.travel - up);
    }
    slide(pos, Vec3(delta.x, 0, delta.z), r.flags);
    const float fall = down + stepped;
    const float reach = fall + (probe ? skin * 2 : 0);
    if (reach > 0) {
      const Hit h = sweep(pos, Vec3(0, -reach, 0));
      if (h.hit) {
        pos.y -= h.travel;
        r.flags |= kCollidedBelow;
        r.grounded = true;
        r.ground_normal = h.normal;
      } else {
        // With no ground in reach the probe's extra length is not applied, so walking off a ledge
        // does not pull the capsule down.
        pos.y -= fall;
      }
    }
    r.pos = pos;
    return r;
  }

  void slide(Vec3& pos, Vec3 remaining, unsigned& flags) const {
    const float len = glm::length(remaining);
    if (len < 1e-6f) return;
    const Vec3 intended = remaining / len;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-5f; ++i) {
      const Hit h = sweep(pos, remaining);
      const Vec3 dir = glm::normalize(remaining);
      pos += dir * h.travel;
      if (!h.hit) return;
      flags |= kCollidedSides;
      Vec3 n = h.normal;
      if (n.y < cos_slope) {
        // Too steep to walk: it stops us like a wall, without lifting us.
        n.y = 0;
        if (glm::length(n) < 1e-4f) return;
        n = glm::normalize(n);
      }
      // What is left loses its part into the surface. With 0.6 left along x against a wall at 45
      // degrees, (0.6, 0, 0) becomes (0.3, 0, 0.3). On a walkable slope n keeps its y, so the rest
      // of the motion climbs.
      Vec3 left = remaining - dir * h.travel;
      left -= n * glm::dot(left, n);
      if (glm::dot(left, intended) <= 0) return;  // pushed back: stop rather than jitter
      remaining = left;
    }
  }
};

void CharacterController::fields(Fields& f) {
  Collider::fields(f);
  f("height", height)("radius", radius)("slopeLimit", slope_limit)("stepOffset", step_offset);
  f("skinWidth", skin_width)("minMoveDistance", min_move_distance);
}

std::unique_ptr<btCollisionShape> CharacterController::make_shape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  const float r = std::max(0.01f, radius * std::max(s.x, s.z));
  // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. A height
  // below two radii gives a sphere.
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height * s.y - 2 * r));
}

void CharacterController::set_height(float h) {
  height = h;
  reshape();
}

void CharacterController::set_center(const Vec3& c) {
  center = c;
  reshape();
}

void CharacterController::set_radius(float r) {
  radius = r;
  reshape();
}

unsigned CharacterController::move(const Vec3& delta) {
  Transform& t = transform();
  const double dt = Engine::exists() ? Engine::current().time().delta_time : 0;
  const Vec3 start_object = t.position();
  if (!binding) {
    // Off the world (switched off or no physics): nothing to collide with.
    t.set_position(start_object + delta);
    velocity_ = dt > 0 ? delta / float(dt) : Vec3(0);
    return flags_ = kCollidedNone;
  }
  // Too small to sweep: flags and grounding stay as the last move left them, so a character
  // standing still remains on the ground.
  if (glm::length(delta) < min_move_distance) {
    velocity_ = Vec3(0);
    return flags_;
  }
  auto* world = PhysicsWorld::find(object());
  Binding& b = *binding;
  // The solver works on the capsule's centre; this offset is taken off again when the object is
  // placed.
  const Vec3 offset = t.rotation() * (center * b.scale);
  const float half_height = std::max(height * std::abs(b.scale.y) * 0.5f, radius);
  const MoveSolver solver{*world->bullet().world, static_cast<const btConvexShape&>(*b.shape),
                          *b.co, std::clamp(skin_width, 0.001f, 0.05f),
                          std::cos(glm::radians(std::clamp(slope_limit, 0.0f, 90.0f)))};
  Vec3 pos = start_object + offset;
  solver.recover(pos);

  const bool horizontal = glm::length(Vec3(delta.x, 0, delta.z)) > 1e-6f;
  // Rising moves skip the probe, or a jump would be caught by the ground it leaves. Steps need it
  // too, so there is no climbing in mid-air.
  const bool probe = grounded_ && delta.y <= 0;
  const float step = probe && horizontal ? std::min(step_offset, half_height) : 0.0f;
  auto r = solver.attempt(pos, delta, step, probe);
  // A step must not carry us onto ground too steep to stand on.
  if (step > 0 && r.grounded && r.ground_normal.y < solver.cos_slope)
    r = solver.attempt(pos, delta, 0, probe);

  t.set_position(r.pos - offset);
  // The binding is told the new pose, so this move does not look like one made from outside. The
  // box is updated by hand because the world does not refresh all boxes itself, and queries before
  // the next step need it.
  b.position = t.position();
  b.rotation = t.rotation();
  b.co->setWorldTransform(btTransform(bt(b.rotation), bt(r.pos)));
  world->bullet().world->updateSingleAabb(b.co.get());

  grounded_ = r.grounded;
  ground_normal_ = r.ground_normal;
  // Measured from the distance really covered, so a blocked character reports less than it asked
  // for.
  velocity_ = dt > 0 ? (t.position() - start_object) / float(dt) : Vec3(0);
  return flags_ = r.flags;
}

bool CharacterController::simple_move(const Vec3& speed) {
  const double dt = Engine::exists() ? Engine::current().time().delta_time : 0;
  auto* world = PhysicsWorld::find(object());
  const float g = world ? world->gravity().y : -9.81f;
  // speed.y is ignored. Off the ground, a 0.02 s frame adds about -0.2 m/s; on it the fall
  // restarts at 0 and the probe in move() holds the contact.
  fall_speed_ = grounded_ ? 0.0f : fall_speed_ + g * float(dt);
  move(Vec3(speed.x, fall_speed_, speed.z) * float(dt));
  return grounded_;
}

}  // namespace engine
