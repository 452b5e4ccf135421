#include "platform/kits/bullet.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/kits/bullet_camera.hpp"
#include "platform/kits/bullet_environment.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"
#include "platform/kits/kit_layers.hpp"
#include "platform/kits/shot_log.hpp"
#include "platform/physics/collider.hpp"

namespace engine {
namespace {

const float kTurnCosine = std::cos(glm::radians(0.5f));

}  // namespace

void Bullet::fields(Fields& f) {
  f("speed", speed)("gravityScale", gravityScale)("windScale", windScale)("damage", damage)(
      "hitForce", hitForce)("layerMask", layerMask)("impacts", impacts);
}

void Bullet::on_start() {
  if (!launched_) launch();
}

void Bullet::launch() {
  launched_ = true;
  shot_point_ = transform().position();
  facing_ = transform().forward();
  velocity_ = facing_ * speed;
  wind_ = BulletEnvironment::wind_of(scene());
  record_.begin(shot_point_, facing_);
  world_ = &scene().service<PhysicsWorld>();
  if (BulletCamera* cam = BulletCamera::find(scene())) cam->consider(*this);
}

Vec3 Bullet::forward() const {
  const float v = glm::length(velocity_);
  return v > 1e-6f ? velocity_ / v : transform().forward();
}

Bullet::Stretch Bullet::fly(PhysicsWorld& world, const Vec3& from, const Vec3& velocity,
                            float dt) const {
  // The wind pushes at a rate proportional to its speed: a few centimetres over
  // a hundred metres in a breeze, as a real round drifts.
  const Vec3 accel = world.gravity() * gravityScale + wind_ * windScale;
  const Vec3 next = velocity + accel * dt;
  const Vec3 end = from + (velocity + next) * 0.5f * dt;
  const Vec3 along = end - from;
  const float length = glm::length(along);
  Stretch s{end, next, length, std::nullopt};
  if (length > 1e-6f)
    s.hit = world.raycast(from, along / length, length, kits::shot_mask(layerMask),
                          QueryTriggers::Ignore);
  return s;
}

void Bullet::on_physics_step() {
  if (has_hit_ || object().marked_for_removal()) return;
  if (!launched_) launch();
  const float dt = float(time().fixed_delta_time);
  const Stretch s = fly(*world_, transform().position(), velocity_, dt);
  velocity_ = s.velocity;
  if (s.hit) {
    // The part of the step flown before the hit, by length.
    flown_ += s.length > 1e-6f ? dt * s.hit->distance / s.length : 0;
    transform().set_position(s.hit->point);
    on_hit(*s.hit);
    return;
  }
  flown_ += dt;
  record_.add_point(s.end);
  transform().set_position(s.end);
  // Gravity bends the flight by hundredths of a degree a step: turn the bullet
  // only once that adds up to something seen.
  const Vec3 dir = forward();
  if (glm::dot(dir, facing_) < kTurnCosine) {
    facing_ = dir;
    transform().set_rotation(look_rotation(dir, kUp));
  }
}

void Bullet::on_hit(const RaycastHit& hit) {
  has_hit_ = true;
  SceneObject& struck = hit.collider ? hit.collider->object() : *hit.object;
  auto* receiver = struck.get_component<BulletHitReceiver>();
  record_.hit = true;
  record_.struck = struck.name();
  if (receiver) {
    record_.zone = receiver->type_name();
    if (SceneObject* root = receiver->root_object()) record_.target = root->name();
  }
  // Logged before the receiver runs: what it does (a kill, a win) may end
  // the hunt, and the shot should be there to see by then.
  log_flight(hit.point);
  if (receiver)
    receiver->OnHit(hit, *this);
  else
    impacts.place(struck, hit.point, hit.normal);
  scene().remove(object());
}

// A bullet removed in flight (its lifetime up) missed.
void Bullet::on_removed() {
  if (launched_) log_flight(transform().position());
}

void Bullet::log_flight(const Vec3& end) {
  if (logged_) return;
  logged_ = true;
  record_.finish(end, flown_);
  ShotLog::of(scene()).keep(record_);
}

std::optional<RaycastHit> Bullet::predict_hit(float seconds) const {
  PhysicsWorld& world = scene().service<PhysicsWorld>();
  const float dt = float(time().fixed_delta_time);
  Vec3 at = transform().position(), v = velocity_;
  for (float t = 0; t < seconds; t += dt) {
    Stretch s = fly(world, at, v, dt);
    if (s.hit) return s.hit;
    at = s.end;
    v = s.velocity;
  }
  return std::nullopt;
}

ENGINE_REGISTER_COMPONENT(Bullet);

}  // namespace engine
