// Where the rifle looks: the pointer ray, the two probes that fire by
// themselves at targets and birds under it, and the sway of the model.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/birds.hpp"
#include "platform/kits/look_controller.hpp"
#include "platform/render/camera.hpp"
#include "rifles/sniper_main.hpp"

namespace game {

namespace {

// The flock decides its birds' tag; an object without a FlyingBird or a flock is held to "Bird".
// The conditional yields a temporary string, which the const reference keeps alive until the
// return.
bool carries_bird_tag(const engine::SceneObject& o) {
  const auto* bird = o.get_component<engine::FlyingBird>();
  const std::string& tag = bird && bird->flock ? bird->flock->birdTag : "Bird";
  return o.compare_tag(tag);
}

}  // namespace

engine::Vec2 Sniper_Main::AimPoint() const {
  // A captured mouse looks with the view: the aim is the screen centre, where
  // the bullets go.
  const engine::Screen& screen = engine::screen();
  if (screen.cursor_locked) return {screen.width / 2, screen.height / 2};
  return engine::input().mouse_position();
}

// With the view camera off, or no main camera, the last ray stays in force and the probes go on
// using it.
void Sniper_Main::UpdatePointerRay() {
  if (NormalCamera && !NormalCamera->enabled()) return;
  if (const engine::Camera* main = engine::Camera::main())
    ray = main->screen_point_to_ray(AimPoint());
}

void Sniper_Main::Pend(engine::SceneObject* found) { target = found; }

// The slot is emptied before the check, so a found target is handed out once, whether or not the
// shot then goes off.
engine::SceneObject* Sniper_Main::TakePending() {
  engine::SceneObject* t = target.get();
  target.reset();
  // One that went (a bird removed meanwhile) is no target.
  return t && !t->marked_for_removal() ? t : nullptr;
}

// Shoots at what an earlier probe left pending, then looks for the next. BirdProbe shares the slot
// and runs later in the same update, so a target pended here is normally taken there. Shoot may
// refuse because of its own wait; the target is pended again as long as the ray still hits it.
void Sniper_Main::TargetProbe() {
  if (TakePending()) {
    engine::log_info("Target found");
    Shoot();
  }
  // The layer field is used as a mask as it stands, not shifted from a layer number.
  hit = engine::physics::raycast(ray.origin, ray.direction, engine::kInfiniteDistance,
                                 static_cast<engine::LayerMask>(autoShootLayer));
  if (hit && hit->object && hit->object->compare_tag(_TargetTag)) Pend(hit->object);
}

void Sniper_Main::BirdProbe() {
  if (engine::SceneObject* t = TakePending()) {
    engine::log_info("Target found" + t->name());
    Shoot();
  }
  const auto bird = engine::physics::raycast(ray.origin, ray.direction, engine::kInfiniteDistance,
                                             static_cast<engine::LayerMask>(birdLayer));
  if (bird && bird->object && carries_bird_tag(*bird->object)) Pend(bird->object);
}

void Sniper_Main::on_physics_step() {
  if (!Active || !FPSmotor) return;
  // Halved, so the limits below mean a velocity above 4 for the wide sway and below 2 for
  // standing.
  const float speed = std::clamp(glm::length(FPSmotor->velocity()) * 0.5f, 0.0f, 10.0f);
  float a = 1, b = 0.1f;
  if (speed > 2) {
    a = 1.4f;
    b = 0.2f;
  } else if (speed < 1) {
    // With a at 0 the cosine stays 1 and the sine 0: the sway stops, leaving a steady lift of 0.05
    // * 0.3 = 0.015.
    a = 0;
    b = 0.05f;
  }
  const float t = static_cast<float>(engine::time().time);
  const float c = std::cos(a * t * 10), d = std::sin(a * t * 5);
  const float dt = static_cast<float>(engine::time().fixed_delta_time);
  engine::Transform& tr = transform();
  const engine::Vec3 rest = positionTemp + engine::Vec3(b * d * 0.2f, b * c * 0.3f, 0);
  // Closes part of the gap each step: 8% at a step of 0.02 s. The cap at 1 keeps a long step from
  // overshooting.
  tr.set_local_position(glm::mix(tr.local_position(), rest, std::min(dt * 4, 1.0f)));
  const engine::Vec3 still = engine::to_euler_degrees(rotationTemp);
  const engine::Vec2 look = FPSmotor->look_delta();
  const engine::Quat aim = engine::euler_degrees(
      {still.x + look.x, still.y + look.y, still.z + FPSmotor->move_direction().x * 7});
  tr.set_local_rotation(glm::slerp(tr.local_rotation(), aim, std::min(dt * 3, 1.0f)));
}

}  // namespace game
