#pragma once
// The first-person look: mouse and stick turn the rig (yaw) and this object,
// the view camera (pitch). A rifle's kick lifts the view and settles back; a
// roll offset (the bolt's twist) does the same. While the scope noise is on the
// view sways, the more so when the rig moves; holding breath steadies it.
#include "platform/core/component.hpp"
#include "platform/core/kept_search.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class CharacterController;
class SceneObject;

class LookController : public Component {
  ENGINE_COMPONENT(LookController)
 public:
  Ref<SceneObject> body;  // turned about the vertical; unset: this object turns itself
  float sensitivity = 1;
  // Scaled by the rifles while zoomed; 1 otherwise.
  float sensitivityXMult = 1;
  float sensitivityYMult = 1;
  float degreesPerUnit = 2;  // view degrees per unit of the look axes
  float minPitch = -80, maxPitch = 80;
  float kickDegrees = 0.25f;  // view lift per unit of kick
  float kickRecovery = 6;     // per second: how fast a kick and a roll settle
  float swayDegrees = 0.6f;   // scope sway at rest
  float swayMovingFactor = 3;
  float swaySpeed = 0.7f;
  bool scopeNoise = false;
  bool lookEnabled = true;

  void fields(Fields& f) override;
  void on_start() override;
  void on_update() override;
  void on_late_update() override;

  void kick(float amount) { kick_ += amount * kickDegrees; }
  // Turns the rig and the view toward a world direction at once (scripted aim).
  void look_toward(const Vec3& direction);
  // The offset that the view is turned by (degrees) and from which it settles.
  void set_roll_offset(const Vec3& degrees) { roll_ = degrees; }
  // For this frame the scope sway is scaled by this (0: steady).
  void hold_breath(float noise_multiplier);

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float kick_offset() const { return kick_; }
  const Vec3& roll_offset() const { return roll_; }
  Vec2 sway() const { return sway_; }
  // This frame's turn in degrees (x: pitch, y: yaw), as the weapon sway reads it.
  Vec2 look_delta() const { return look_delta_; }
  // The walking input in the rig's own axes (x right, z forward), each in [-1, 1].
  Vec3 move_direction() const { return move_direction_; }
  // The velocity of the character controller on the rig, zero without one.
  Vec3 velocity() const;

 private:
  float yaw_ = 0, pitch_ = 0, kick_ = 0;
  Vec3 roll_{0};
  Vec2 sway_{0};
  Vec2 look_delta_{0};
  Vec3 move_direction_{0};
  float noise_multiplier_ = 1;
  float noise_time_ = 0;
  // The rig's character controller, searched again only when the scene's stamp moves.
  mutable KeptSearch<CharacterController*> controller_;
};

}  // namespace engine
