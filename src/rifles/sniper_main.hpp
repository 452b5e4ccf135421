#pragma once
// A scoped rifle in the first-person rig: it reads the fire, aim, zoom, reload
// and offset inputs, zooms the view camera through its steps, fires ballistic
// bullets with the ray-cast firer from the screen centre, runs the weapon cycle
// (cooldown, bolt, case, reload from the stored reserve), sways with the
// player and, when asked, fires by itself at targets and birds under the aim.
#include <string>
#include <vector>

#include "economy/sniper_shop_manager.hpp"
#include "platform/anim/animation.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/fields.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/ray.hpp"
#include "rifles/rifle_ammo.hpp"

namespace engine {
class AudioSource;
class Camera;
class LookController;
class RayCastFirer;
class Slider;
class Text;
}  // namespace engine

namespace game {

class SniperManager;

class Sniper_Main : public engine::Component {
  ENGINE_COMPONENT(Sniper_Main)
 public:
  // The weapon cycle.
  enum GunState { kReady = 0, kCooldown = 1, kBolt = 2, kReloadStart = 3, kReloading = 4 };
  static constexpr float kMinFieldOfView = 1, kMaxFieldOfView = 179;

  std::string hideAnim = "hide";
  engine::ObjectRef muzzle;
  engine::ObjectRef muzzlesmoke;
  engine::ObjectRef rayfirer;
  engine::ObjectRef player;
  engine::Ref<engine::RayCastFirer> weaponfirer;
  engine::Ref<engine::Component> playercontrol;
  bool Active = true;
  engine::TemplateRef Bullets;
  float LifeTimeBullet = 5;
  engine::TemplateRef Shell;
  engine::ObjectRef ShellSpawn;
  engine::ObjectRef clipShell;
  engine::Ref<engine::Camera> NormalCamera;
  engine::Ref<engine::Camera> GunView;
  float FireRate = 0.2f;
  float KickPower = 10;
  std::vector<float> ZoomFOVLists;
  int IndexZoom = 0;
  engine::Vec2 Offset{0, 0};
  float CooldownTime = 0.8f;
  float BoltTime = 0.35f;
  bool HideGunWhileZooming = true;
  engine::AudioClipRef SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
  engine::AudioClipRef SoundEmpty;  // the dry click of a trigger with nothing chambered
  float MouseSensitive = 1;
  bool Zooming = false;
  bool SemiAuto = false;
  int BulletNum = 1;
  int Spread = 0;
  int AmmoIn = 1;
  int AmmoPackMax = 90;
  std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt",
              JumpPose = "jump";
  std::string HidePose = "hide", runAnim = "run";
  std::string readyAnim = "ready";
  engine::Ref<engine::LookController> FPSmotor;
  engine::Ref<SniperShopManager> sniperShop;
  engine::Ref<engine::Text> bulletText;
  float minZoom = 0, maxZoom = 30;
  engine::Ref<engine::Slider> zoomSlider;
  engine::Ref<engine::Text> zoomSliderValueText;
  bool _AutoShoot = false;
  int _Bullet = 0;
  bool sniperAuto = false;
  bool sniperSemi = false;
  int birdLayer = 0;
  int autoShootLayer = 0;
  float fovTemp = 60;

  // Button actions and messages.
  void Shoot();
  void Reload();
  void Zoom() { Zooming = !Zooming; }
  void ZoomToggle();
  void ZoomIn();
  void ZoomOut();
  void ZoomDelta(int plus);
  void OffsetAdjust(engine::Vec2 adj) { Offset += adj; }
  void AutoShoot() { _AutoShoot = !_AutoShoot; }
  void HideGun(bool visible);
  void SetActive(bool active);
  void doRetract();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
  void on_created() override;
  void on_enable() override;
  void on_start() override;
  void on_update() override;
  void on_physics_step() override;
  void on_disable() override;
  void on_app_pause(bool paused) override;

  // Read by tests and the rifle switcher.
  int gun_state() const { return gunState; }
  bool case_out() const { return boltout; }
  AmmoClass ammo_class() const {
    return sniperAuto ? AmmoClass::Automatic : AmmoClass::SemiAutomatic;
  }
  int magazine() const;
  int reserve() const;
  const engine::ObjectRef& pending_target() const { return target; }

 private:
  // Input and the per-frame steps.
  void ManageInputs();
  void ManageCycle();
  void ManageZoom();
  void UpdateAudioPitch();
  void TargetProbe();
  void BirdProbe();
  void UpdatePointerRay();
  void ShowMagazine();
  // The cycle's states.
  void WorkBolt();
  void StepBolt();
  void FinishBolt();
  void StartReload();
  void StepReload();
  void EjectBoltCase();
  // The shot.
  void FireBullet(const engine::Camera& view);
  engine::Routine MuzzleFlash();
  engine::Routine EjectCase(float wait);
  engine::Routine ReadyCheck();
  // Zoom: every way out of it (disable, pause, a hunt's end) goes through here.
  void ReleaseZoom();
  void SetFieldOfView(float fov);
  int LastZoomStep() const { return static_cast<int>(ZoomFOVLists.size()) - 1; }
  void ClampZoomIndex();

  void PlaySound(const engine::AudioClipRef& clip);
  void Kick(float amount, const engine::Vec3& roll);
  SniperShopManager* Shop() const;
  SniperManager* Manager() const;
  engine::Animation* Clips() const;
  bool TakeFromMagazine();
  void Pend(engine::SceneObject* found);
  engine::SceneObject* TakePending();
  engine::Vec2 AimPoint() const;

  int ClipSize = 30;
  float MouseSensitiveZoom = 0.5f;
  bool boltout = false;
  double timefire = 0;
  int gunState = kReady;
  engine::Ref<engine::AudioSource> audiosource;
  double cooldowntime = 0;
  engine::Quat rotationTemp{1, 0, 0, 0};
  engine::Vec3 positionTemp{0};
  engine::ObjectRef target;
  std::string _TargetTag = "Shoot_Target";
  engine::Ref<SniperManager> sniperManager;
  std::optional<engine::RaycastHit> hit;
  engine::Ray ray;
  bool flash_shown_ = false;  // busy while a muzzle flash is up
};

}  // namespace game
