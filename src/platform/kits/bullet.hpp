#pragma once
// A ballistic bullet. It flies from where it was created along its forward
// direction at its muzzle speed, falls with gravity and drifts with the scene's
// wind; each physics step it casts a ray along the stretch it covers, so no
// speed carries it through a thin collider. At its first hit it calls the hit
// receiver on the hit collider's object (or leaves the surface's impact effect)
// and is removed. Its flight is kept in a shot record, handed to the scene's
// shot log when the bullet strikes or goes without striking.
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/kits/impact_table.hpp"
#include "platform/kits/shot_record.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

class Bullet : public Component {
  ENGINE_COMPONENT(Bullet)
 public:
  float speed = 800;  // muzzle speed, metres a second
  float gravityScale = 1;
  float windScale = 1;  // drift acceleration per metre a second of wind
  int damage = 10;
  int hitForce = 100;
  int layerMask = static_cast<int>(Layers::kDefaultRaycastLayers);
  ImpactTable impacts;

  void fields(Fields& f) override;
  void on_start() override;
  void on_physics_step() override;
  void on_removed() override;

  // Starts the flight from here, now; creation does it at the bullet's start.
  void launch();
  bool launched() const { return launched_; }
  bool has_hit() const { return has_hit_; }

  // What a hit receiver reads.
  const Vec3& shot_point() const { return shot_point_; }
  Vec3 forward() const;
  const Vec3& velocity() const { return velocity_; }

  // The flight so far; a copy is in the shot log once it ended.
  const ShotRecord& record() const { return record_; }

  // Where the flight would end within this many seconds, as things stand now.
  std::optional<RaycastHit> predict_hit(float seconds) const;

 private:
  struct Stretch {
    Vec3 end, velocity;
    float length = 0;
    std::optional<RaycastHit> hit;
  };
  Stretch fly(PhysicsWorld& world, const Vec3& from, const Vec3& velocity, float dt) const;
  void on_hit(const RaycastHit& hit);
  void log_flight(const Vec3& end);

  bool launched_ = false;
  bool has_hit_ = false;
  bool logged_ = false;
  float flown_ = 0;  // seconds of flight
  ShotRecord record_;
  Vec3 shot_point_{0};
  Vec3 velocity_{0};
  Vec3 wind_{0};
  Vec3 facing_{0, 0, 1};           // the direction the object was last turned to
  PhysicsWorld* world_ = nullptr;  // the scene's, which outlives its objects
};

}  // namespace engine
