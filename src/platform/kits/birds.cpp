/*
 * Spawns a flock of birds and steers each one until it is shot down. BirdFlock creates the objects
 * at start and afterwards serves as shared settings and ground lookup; FlyingBird reads them
 * through its flock reference on each update. A bird flies from one picked target to the next
 * until KillBird, called directly or by a bullet hit, switches it to falling and schedules its
 * removal.
 */
#include "platform/kits/birds.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine {
namespace {

// The ground ray starts this far above the flock's height and is twice as long, so it covers 500
// units above to 500 below.
constexpr float kRayTop = 500;

// Birds have colliders too; without leaving out their layer, one bird could count as ground for
// another.
LayerMask ground_mask() { return kits::shot_mask(-1) & ~Layers::bit(kits::kBirdLayer); }

std::vector<ModelPart> bird_model(const Color& c) {
  std::vector<ModelPart> parts(3);
  parts[0] = {"Cube", {0, 0, 0}, {0, 0, 0}, {0.18f, 0.16f, 0.55f}, c};
  parts[1] = {"Cube", {-0.38f, 0.03f, 0}, {0, 0, 12}, {0.6f, 0.03f, 0.26f}, c};
  parts[2] = {"Cube", {0.38f, 0.03f, 0}, {0, 0, -12}, {0.6f, 0.03f, 0.26f}, c};
  return parts;
}

}  // namespace

void BirdFlock::fields(Fields& f) {
  f("birdCount", birdCount)("radius", radius)("minHeight", minHeight)("maxHeight", maxHeight)(
      "clearance", clearance)("speed", speed)("turnRate", turnRate)("removeDelay", removeDelay)(
      "birdTag", birdTag)("color", color);
}

// The count is held to 0 to 200, so a negative birdCount makes no birds.
void BirdFlock::on_start() {
  const auto parts = bird_model(color);
  for (int i = 0; i < std::clamp(birdCount, 0, 200); ++i) {
    SceneObject& b = scene().create_object("Bird_" + std::to_string(i + 1));
    b.set_tag(birdTag);
    b.set_layer(kits::kBirdLayer);
    b.transform().set_position(pick_point());
    b.transform().set_rotation(euler_degrees({0, Random::instance().range(0.0f, 360.0f), 0}));
    b.add_component<ModelRenderer>().parts = parts;
    b.add_component<SphereCollider>().set_radius(0.5f);
    b.add_component<FlyingBird>().flock = this;
  }
}

float BirdFlock::ground_at(const Vec3& p) const {
  const Vec3 top{p.x, transform().position().y + kRayTop, p.z};
  if (auto hit = scene().service<PhysicsWorld>().raycast(top, {0, -1, 0}, kRayTop * 2,
                                                         ground_mask(), QueryTriggers::Ignore))
    return hit->point.y;
  return transform().position().y;
}

// A miss reads as the flock's own height, so that is under every point too.
bool BirdFlock::clear_of_ground(const Vec3& p) const {
  // Looks at the highest surface in the column, not just what one ray meets, so a true answer lets
  // fly() skip the ground ray.
  const float top =
      scene().service<PhysicsWorld>().top_at(p.x, p.z, ground_mask(), QueryTriggers::Ignore);
  return p.y >= std::max(top, transform().position().y) + clearance;
}

Vec3 BirdFlock::pick_point() const {
  Random& rng = Random::instance();
  const Vec2 c = rng.inside_unit_circle() * radius;
  Vec3 p = transform().position() + Vec3(c.x, 0, c.y);
  // The inner max keeps the range in order: minHeight 18 with maxHeight 10 gives 18. With the
  // default heights and ground at 5, the result lies between 23 and 45.
  p.y = ground_at(p) + rng.range(minHeight, std::max(minHeight, maxHeight));
  return p;
}

void FlyingBird::describe(ClassBuilder& b) { b.on("KillBird", &FlyingBird::KillBird); }

void FlyingBird::fields(Fields& f) {
  BulletHitReceiver::fields(f);
  f("flock", flock);
}

void FlyingBird::OnHit(const RaycastHit& hit, Bullet& bullet) {
  BulletHitReceiver::OnHit(hit, bullet);
  KillBird();
}

void FlyingBird::KillBird() {
  // A second hit must not reset the fall or schedule the removal again.
  if (falling_) return;
  falling_ = true;
  object().set_tag("Untagged");  // the rifles' bird probes no longer see it
  // Keeps 30 percent of the flying speed: 9 becomes 2.7.
  velocity_ = transform().forward() * (flock ? flock->speed * 0.3f : 2.0f);
  scene().remove(object(), flock ? flock->removeDelay : 6.0f);
}

void FlyingBird::on_update() {
  BirdFlock* f = flock.get();
  // Without a flock a bird stays where it is, even once killed.
  if (!f) return;
  const float dt = static_cast<float>(time().delta_time);
  // With the clock stopped a bird stays as it is: turning it to where it
  // already faces would still move it by rounding, frame after frame.
  if (dt <= 0) return;
  if (falling_)
    fall(*f, dt);
  else
    fly(*f, dt);
}

void FlyingBird::fly(BirdFlock& f, float dt) {
  Transform& t = transform();
  Vec3 p = t.position();
  // Targets lie inside the bounds, so a bird strays past them by a turn at most.
  if (!has_target_ || glm::length(target_ - p) < 4) {
    target_ = f.pick_point();
    has_target_ = true;
  }
  // The small offset keeps normalize from dividing by zero when the target is exactly at p.
  const Vec3 want = glm::normalize(target_ - p + Vec3(1e-4f));
  const Vec3 now = t.forward();
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(glm::dot(now, want), -1.0f, 1.0f));
  const float step = glm::radians(f.turnRate) * dt;
  // Turned about the axis between the two: a target straight behind still turns it.
  Vec3 axis = glm::cross(now, want);
  // The cross product vanishes when the directions are parallel or opposite and could not be
  // normalized, so the turn goes about the up axis.
  if (glm::length(axis) < 1e-4f) axis = kUp;
  // Takes the wanted direction outright once it is within this frame's turn, so the bird does not
  // overshoot. At 90 degrees a second and 60 frames a second a step is 1.5 degrees.
  const Vec3 dir = angle <= step ? want : glm::angleAxis(step, glm::normalize(axis)) * now;
  p += dir * f.speed * dt;
  // Only ever raises the bird: over ground at 10 with clearance 6, a height of 14 becomes 16.
  if (!f.clear_of_ground(p)) p.y = std::max(p.y, f.ground_at(p) + f.clearance);
  t.set_position_and_rotation(p, look_rotation(dir));
}

void FlyingBird::fall(BirdFlock& f, float dt) {
  Transform& t = transform();
  const float ground = f.ground_at(t.position());
  // Once 0.1 above the ground the bird lies still, and its tumbling stops too.
  if (t.position().y <= ground + 0.1f) return;
  velocity_.y -= 9.81f * dt;
  Vec3 p = t.position() + velocity_ * dt;
  // Stops a fast step from passing through the ground: from 0.5 over ground at 0, a drop of 0.6
  // would end at -0.1 but is held at 0.1.
  p.y = std::max(p.y, ground + 0.1f);
  t.set_position(p);
  t.rotate({0, 0, 400 * dt});  // tumbling
}

ENGINE_REGISTER_COMPONENT(BirdFlock);
ENGINE_REGISTER_COMPONENT(FlyingBird);

}  // namespace engine
