/*
 * Runs a slow-motion follow as two states held in following_. consider() predicts the shot's hit
 * and, if it qualifies, saves the time scale and turns the camera on. on_late_update() trails the
 * bullet until the linger, the time limit or a lost target calls end(), which undoes both. Its
 * clocks read unscaled time, so slowing the game does not stretch them.
 */
#include "platform/kits/bullet_camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/kits/bullet.hpp"
#include "platform/kits/bullet_hit_receiver.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"

namespace engine {

void BulletCamera::fields(Fields& f) {
  f("targetTag", targetTag)("slowTimeScale", slowTimeScale)("minDistance", minDistance)(
      "followDistance", followDistance)("lingerTime", lingerTime)("maxFollowTime", maxFollowTime)(
      "lookAhead", lookAhead);
}

Camera* BulletCamera::camera() const { return object().get_component<Camera>(); }

void BulletCamera::on_enable() {
  if (!following_)
    if (Camera* c = camera()) c->set_enabled(false);
}

BulletCamera* BulletCamera::find(Scene& scene) {
  auto* cam = scene.find_component<BulletCamera>();
  return cam && cam->enabled() ? cam : nullptr;
}

bool BulletCamera::consider(Bullet& bullet) {
  if (following_) return false;
  const auto hit = bullet.predict_hit(lookAhead);
  if (!hit || !hit->collider) return false;
  // Measured from the bullet's present position: at the default 40, a predicted hit 39 away is
  // refused.
  if (glm::length(hit->point - bullet.transform().position()) < minDistance) return false;
  auto* receiver = hit->collider->object().get_component<BulletHitReceiver>();
  if (!receiver) return false;
  SceneObject* root = receiver->root_object();
  if (!targetTag.empty() && (!root || !root->compare_tag(targetTag))) return false;
  following_ = true;
  bullet_ = &bullet;
  target_ = root;
  hit_point_ = hit->point;
  last_forward_ = bullet.forward();
  // Must be read before the slow scale is written below. The early return while following keeps a
  // second bullet from saving the slowed scale as the one to restore.
  saved_scale_ = time().time_scale;
  started_ = time().unscaled_time;
  bullet_gone_at_ = -1;
  time().time_scale = slowTimeScale;
  if (Camera* c = camera()) c->set_enabled(true);
  return true;
}

void BulletCamera::on_late_update() {
  if (!following_) return;
  const double now = time().unscaled_time;
  if (Bullet* b = bullet_.get(); b && !b->has_hit()) {
    last_forward_ = b->forward();
    const Vec3 at = b->transform().position();
    transform().set_position_and_rotation(at - last_forward_ * followDistance + kUp * 0.15f,
                                          look_rotation(last_forward_));
  } else if (bullet_gone_at_ < 0) {
    // Set once, on the first frame without a flying bullet; -1 means it still flies. Gone at 12.0
    // with a lingerTime of 0.8, the follow ends at 12.8.
    bullet_gone_at_ = now;
  }
  const bool lingered = bullet_gone_at_ >= 0 && now - bullet_gone_at_ >= lingerTime;
  if (!target_ || lingered || now - started_ >= maxFollowTime) end();
}

void BulletCamera::on_disable() { end(); }

void BulletCamera::end() {
  // Lets on_disable() call this at any time without writing an old scale over the current one.
  if (!following_) return;
  following_ = false;
  bullet_.reset();
  target_.reset();
  time().time_scale = saved_scale_;
  if (Camera* c = camera()) c->set_enabled(false);
}

ENGINE_REGISTER_COMPONENT(BulletCamera);

}  // namespace engine
