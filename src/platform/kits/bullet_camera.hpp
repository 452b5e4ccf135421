#pragma once
// The slow-motion bullet camera. When a shot is going to hit a target (a
// receiver whose root carries targetTag) farther than minDistance away, the
// camera follows the bullet at a reduced time scale, lingers a moment on the
// hit and hands the view back. The time scale it found is put back however the
// follow ends: bullet or target removed, the camera switched off or removed.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class Bullet;
class Camera;
class Scene;
class SceneObject;

class BulletCamera : public Component {
  ENGINE_COMPONENT(BulletCamera)
 public:
  std::string targetTag;  // empty: any hit receiver
  float slowTimeScale = 0.1f;
  float minDistance = 40;
  float followDistance = 1.2f;
  float lingerTime = 0.8f;     // unscaled seconds on the hit before the view goes back
  float maxFollowTime = 4.0f;  // unscaled seconds at most, whatever happens
  float lookAhead = 3.0f;      // seconds of flight searched for the hit

  void fields(Fields& f) override;
  void on_enable() override;
  void on_late_update() override;
  void on_disable() override;

  // Starts following when the bullet will hit a target; false otherwise.
  bool consider(Bullet& bullet);
  bool following() const { return following_; }

  // The scene's active bullet camera, or nothing.
  static BulletCamera* find(Scene& scene);

 private:
  void end();
  Camera* camera() const;

  bool following_ = false;
  Ref<Bullet> bullet_;
  Ref<SceneObject> target_;
  Vec3 hit_point_{0};
  Vec3 last_forward_{0, 0, 1};
  double saved_scale_ = 1;
  double started_ = 0;
  double bullet_gone_at_ = -1;
};

}  // namespace engine
