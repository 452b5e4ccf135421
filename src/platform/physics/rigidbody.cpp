/*
 * Carries settings, forces and velocities over to the Bullet body the physics world keeps for the
 * object. Enabling and disabling ask the world to refresh the object; the other calls go through
 * bullet_body(), and without a body they change nothing and velocities read as zero. A new mass,
 * drag, gravity or kinematic setting reaches an existing body through apply_settings().
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/physics/binding.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using namespace physics_detail;

ENGINE_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::fields(Fields& f) {
  f("mass", mass)("drag", drag)("angularDrag", angular_drag)("useGravity", use_gravity);
  f("isKinematic", is_kinematic)("maxAngularVelocity", max_angular_velocity);
}

void Rigidbody::on_enable() { scene().service<PhysicsWorld>().refresh(object()); }

void Rigidbody::on_disable() {
  if (auto* w = PhysicsWorld::find(object())) w->refresh(object());
}

btRigidBody* Rigidbody::bullet_body() const { return binding ? binding->rigid() : nullptr; }

void Rigidbody::apply_settings() {
  btRigidBody* b = bullet_body();
  if (!b) return;
  auto* world = PhysicsWorld::find(object());
  const bool was_kinematic = b->isKinematicObject();
  if (was_kinematic != is_kinematic) {
    // Mass and inertia come with the shape; rebuilding is the simple, exact way.
    if (world) world->refresh(object());
    // The refresh may have replaced the body, so b must not be touched after it.
    return;
  }
  if (!is_kinematic) {
    btVector3 inertia(0, 0, 0);
    // Bullet takes zero mass to mean a static body, so the floor keeps this one movable.
    const float m = std::max(mass, 1e-4f);
    b->getCollisionShape()->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
    // The world-space inertia depends on the local inertia just set, so it is recomputed after
    // setMassProps.
    b->updateInertiaTensor();
    // A small fast body would pass through thin ground in one step.
    btVector3 c;
    btScalar r;
    b->getCollisionShape()->getBoundingSphere(c, r);
    // With a bounding radius of 0.5, moving more than 0.25 in one step triggers a sweep with a
    // sphere of radius 0.2, small enough to stay within the bounds.
    b->setCcdMotionThreshold(r * 0.5f);
    b->setCcdSweptSphereRadius(r * 0.4f);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
  }
  // Maps drag from zero upwards into Bullet's damping range of 0 to 1: drag 0 gives 0, 1 gives
  // 0.5, 3 gives 0.75. Negative drag counts as 0.
  b->setDamping(std::max(0.0f, drag) / (1 + std::max(0.0f, drag)),
                std::max(0.0f, angular_drag) / (1 + std::max(0.0f, angular_drag)));
  if (use_gravity && world) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(world->bullet().world->getGravity());
  } else {
    // Zero gravity alone would not last: without the flag, Bullet's world overwrites it when its
    // own gravity is set.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  btRigidBody* b = bullet_body();
  if (!b || is_kinematic) return;
  // Bullet does not integrate forces on a sleeping body, so it is woken first.
  b->activate(true);
  const btVector3 f = bt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Force is mass times acceleration: at mass 2 the inverse is 0.5, so an acceleration of 3
      // becomes a force of 6.
      b->applyCentralForce(f / b->getInvMass());
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f);
      break;
  }
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = bullet_body();
  if (!b || is_kinematic) return;
  b->activate(true);
  const btVector3 t = bt(torque);
  // Bullet stores the inverse tensor; inverting it back gives the inertia that turns an angular
  // acceleration into a torque.
  const btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      b->applyTorque(inertia * t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t);
      break;
  }
}

void Rigidbody::add_relative_force(const Vec3& force, ForceMode mode) {
  // Only the rotation is applied, so the object's scale does not change the strength.
  add_force(transform().rotation() * force, mode);
}

void Rigidbody::add_relative_torque(const Vec3& torque, ForceMode mode) {
  add_torque(transform().rotation() * torque, mode);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = bullet_body();
  return b ? gl(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::set_velocity(const Vec3& v) {
  if (btRigidBody* b = bullet_body()) {
    b->activate(true);
    b->setLinearVelocity(bt(v));
  }
}

Vec3 Rigidbody::angular_velocity() const {
  btRigidBody* b = bullet_body();
  return b ? gl(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (btRigidBody* b = bullet_body()) {
    b->activate(true);
    b->setAngularVelocity(bt(w));
  }
}

bool Rigidbody::is_sleeping() const {
  btRigidBody* b = bullet_body();
  // Without a Bullet body the answer is true, as nothing is being simulated.
  return !b || !b->isActive();
}

void Rigidbody::wake_up() {
  if (btRigidBody* b = bullet_body()) b->activate(true);
}

}  // namespace engine
