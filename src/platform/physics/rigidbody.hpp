#pragma once
// A rigid body: moves its object under gravity, forces and contacts. It
// carries the colliders of its own object.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class btRigidBody;

namespace engine {

namespace physics_detail {
struct Binding;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)
 public:
  float mass = 1;
  float drag = 0;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  bool is_kinematic = false;
  // Fast spin makes small bodies tunnel and jitter; spin beyond this is cut.
  float max_angular_velocity = 7;

  void fields(Fields& f) override;
  void on_enable() override;
  void on_disable() override;

  // Forces and torques act over the next physics step; impulses and velocity
  // changes at once. Relative ones are in the object's local axes.
  void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void add_relative_force(const Vec3& force, ForceMode mode = ForceMode::Force);
  void add_relative_torque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;  // radians per second
  void set_angular_velocity(const Vec3& w);
  bool is_sleeping() const;
  void wake_up();

  // Field changes after enabling (mass, gravity, kinematic) take effect here.
  void apply_settings();
  btRigidBody* bullet_body() const;

  // Set by the physics world while the body is in it.
  physics_detail::Binding* binding = nullptr;
};

}  // namespace engine
