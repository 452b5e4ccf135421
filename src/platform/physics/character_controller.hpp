#pragma once
// A character controller: an upright capsule moved by explicit steps. It
// slides along walls, climbs steps up to step_offset, does not climb slopes
// steeper than slope_limit, and knows whether the last move ended on ground.
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

// Which sides the last move touched something on.
enum CollisionFlags : unsigned {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4
};

class CharacterController : public Collider {
  ENGINE_COMPONENT(CharacterController)
 public:
  float height = 2;  // both caps included
  float radius = 0.5f;
  float slope_limit = 45;  // degrees
  float step_offset = 0.3f;
  float skin_width = 0.02f;
  float min_move_distance = 0.001f;

  CharacterController() { center = Vec3(0); }
  void fields(Fields& f) override;
  std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;

  // Moves by delta (world metres) and returns what it touched on the way.
  unsigned move(const Vec3& delta);
  // Moves at speed (metres per second) over this frame, with gravity of its own.
  bool simple_move(const Vec3& speed);

  bool is_grounded() const { return grounded_; }
  Vec3 velocity() const { return velocity_; }
  unsigned collision_flags() const { return flags_; }
  Vec3 ground_normal() const { return ground_normal_; }

  // Crouching changes both; the capsule is rebuilt before the next move.
  void set_height(float h);
  void set_center(const Vec3& c);
  void set_radius(float r);

 private:
  bool grounded_ = false;
  unsigned flags_ = kCollidedNone;
  Vec3 velocity_{0};
  Vec3 ground_normal_{0, 1, 0};
  float fall_speed_ = 0;
};

}  // namespace engine
