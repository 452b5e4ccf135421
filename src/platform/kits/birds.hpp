#pragma once
// A flock of birds over the hunting ground. The flock makes its birds at start:
// each tagged "Bird" on the birds' layer, with a small collider to be shot. A
// bird wanders from point to point inside the flock's radius, between its
// heights above the ground, and never lower than its clearance over the ground
// beneath it. "KillBird" or a bullet makes it fall; it is removed a while later.
#include <string>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"

namespace engine {

class BirdFlock : public Component {
  ENGINE_COMPONENT(BirdFlock)
 public:
  int birdCount = 10;
  float radius = 90;                     // around the flock's object, horizontally
  float minHeight = 18, maxHeight = 40;  // above the ground under the chosen point
  float clearance = 6;                   // never closer to the ground below than this
  float speed = 9;
  float turnRate = 90;  // degrees a second
  float removeDelay = 6;
  std::string birdTag = "Bird";
  Color color{0.15f, 0.13f, 0.12f, 1};

  void fields(Fields& f) override;
  void on_start() override;

  // The ground's height under a point (a ray from high above); the flock's own height on a miss.
  float ground_at(const Vec3& p) const;
  // Whether p is clear of anything the ground ray could meet under it by the
  // clearance, so that the ray's answer could not lift it.
  bool clear_of_ground(const Vec3& p) const;
  Vec3 pick_point() const;
};

class FlyingBird : public BulletHitReceiver {
  ENGINE_COMPONENT(FlyingBird)
 public:
  Ref<BirdFlock> flock;

  static void describe(ClassBuilder& b);
  void fields(Fields& f) override;
  void on_update() override;
  void OnHit(const RaycastHit& hit, Bullet& bullet) override;

  void KillBird();
  bool falling() const { return falling_; }

 private:
  void fly(BirdFlock& f, float dt);
  void fall(BirdFlock& f, float dt);

  bool falling_ = false;
  bool has_target_ = false;
  Vec3 target_{0};
  Vec3 velocity_{0};
};

}  // namespace engine
