#pragma once
// A navigation agent: steers its object over the mesh to a destination,
// avoiding other agents, turning the object toward its motion and keeping it
// on the ground. Disabled, or on an object that is off, it stands still and
// ignores commands (destination, stop, speed, velocity), as a switched-off
// animal hit by a shot must not fail. Enabled, it is put on the mesh at its
// object's position, and the object with it; moved from outside (a pool handing
// out a live copy again), it goes on from where it was put.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class dtCrowd;

namespace engine {

class NavMeshAgent : public Component {
  ENGINE_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;
  float angular_speed = 120;  // degrees per second
  float acceleration = 8;
  float stopping_distance = 0;
  float radius = 0.5f;
  float height = 2;

  void fields(Fields& f) override;
  void on_enable() override;
  void on_disable() override;

  // False when no mesh point lies near the destination, or when disabled.
  bool set_destination(const Vec3& target);
  Vec3 destination() const { return destination_; }
  bool is_stopped() const { return stopped_; }
  void set_stopped(bool stopped);
  // The speed field, as a command: ignored while disabled.
  void set_speed(float metres_per_second);
  void reset_path();
  bool has_path() const { return has_destination_ && !arrived_; }
  float remaining_distance() const;
  // The same, with the crowd it is in given: for the mesh, which steps every agent.
  float remaining_distance(dtCrowd* crowd) const;
  Vec3 velocity() const { return velocity_; }
  // Takes effect at once; steering then accelerates from it (zero and a stop: standing now).
  void set_velocity(const Vec3& v);
  // Enabled and put on the mesh; an agent enabled off the mesh joins once its
  // object comes near it, with one warning.
  bool is_on_nav_mesh() const { return crowd_index >= 0; }
  // Places the agent at a point of the mesh at once.
  bool warp(const Vec3& position);

  // Crowd state, kept by the navigation mesh.
  int crowd_index = -1;
  Vec3 destination_{0};
  Vec3 requested_{0};
  bool has_destination_ = false;
  bool target_sent_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  Vec3 velocity_{0};
  Vec3 placed_{0};  // where the mesh last put the object
  bool off_mesh_told_ = false;
};

}  // namespace engine
