/*
 * Holds the rifle's set-up, its frame loop and the helpers its other operations lean on. Each
 * update reads the inputs first, then, if the rifle is active, moves the weapon cycle and the zoom
 * on and lets the probes fire. The magazine and reserve belong to the shop manager and are reached
 * through Shop(), while the chamber (AmmoIn) and the cycle's state belong to the rifle. Shop,
 * manager, clip player and sound source may each be absent, and the helpers then give null, zero
 * or silence.
 */
#include "rifles/sniper_main.hpp"

#include <algorithm>

#include "game/sniper_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/look_controller.hpp"
#include "platform/kits/raycast_firer.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace game {

// The strings are the names under which messages and buttons reach these methods, so they must
// stay as they are even if a method is renamed.
void Sniper_Main::describe(engine::ClassBuilder& b) {
  b.on("Shoot", &Sniper_Main::Shoot)
      .on("Reload", &Sniper_Main::Reload)
      .on("Zoom", &Sniper_Main::Zoom)
      .on("ZoomToggle", &Sniper_Main::ZoomToggle)
      .on("ZoomIn", &Sniper_Main::ZoomIn)
      .on("ZoomOut", &Sniper_Main::ZoomOut)
      .on("ZoomDelta", &Sniper_Main::ZoomDelta)
      .on("AutoShoot", &Sniper_Main::AutoShoot)
      .on("HideGun", &Sniper_Main::HideGun)
      .on("SetActive", &Sniper_Main::SetActive)
      .on("doRetract", &Sniper_Main::doRetract);
  // A message carries no pair, so the offset's four buttons have one action each.
  b.on("OffsetUp",
       [](engine::Component& c, const engine::Arg&) {
         // One press is one unit, which FireBullet scales by 0.001 before adding it to the
         // bullet's direction.
         static_cast<Sniper_Main&>(c).OffsetAdjust({0, 1});
       })
      .on("OffsetDown",
          [](engine::Component& c, const engine::Arg&) {
            static_cast<Sniper_Main&>(c).OffsetAdjust({0, -1});
          })
      .on("OffsetLeft",
          [](engine::Component& c, const engine::Arg&) {
            static_cast<Sniper_Main&>(c).OffsetAdjust({-1, 0});
          })
      .on("OffsetRight", [](engine::Component& c, const engine::Arg&) {
        static_cast<Sniper_Main&>(c).OffsetAdjust({1, 0});
      });
}

// Names each stored field for the reader and writer alike; the checks at the end apply only when a
// whole component is being read.
void Sniper_Main::fields(engine::Fields& f) {
  f("hideAnim", hideAnim)("muzzle", muzzle)("muzzlesmoke", muzzlesmoke)("rayfirer", rayfirer)(
      "player", player)("Active", Active)("Bullets", Bullets)("LifeTimeBullet", LifeTimeBullet)(
      "Shell", Shell)("ShellSpawn", ShellSpawn)("clipShell", clipShell)(
      "NormalCamera", NormalCamera)("GunView", GunView)("FireRate", FireRate)(
      "KickPower", KickPower)("ZoomFOVLists", ZoomFOVLists)("IndexZoom", IndexZoom)(
      "Offset", Offset)("CooldownTime", CooldownTime)("BoltTime", BoltTime)(
      "HideGunWhileZooming", HideGunWhileZooming)("SoundGunFire", SoundGunFire)(
      "SoundBoltEnd", SoundBoltEnd)("SoundBoltStart", SoundBoltStart)(
      "SoundReloadStart", SoundReloadStart)("SoundReloadEnd", SoundReloadEnd)(
      "SoundEmpty", SoundEmpty)("MouseSensitive", MouseSensitive)("Zooming", Zooming)(
      "SemiAuto", SemiAuto)("BulletNum", BulletNum)("Spread", Spread)("AmmoIn", AmmoIn)(
      "AmmoPackMax", AmmoPackMax)("IdlePose", IdlePose)("ShootPose", ShootPose)(
      "ReloadPose", ReloadPose)("BoltPose", BoltPose)("JumpPose", JumpPose)("HidePose", HidePose)(
      "runAnim", runAnim)("readyAnim", readyAnim)("sniperShop", sniperShop)(
      "bulletText", bulletText)("minZoom", minZoom)("maxZoom", maxZoom)("zoomSlider", zoomSlider)(
      "_AutoShoot", _AutoShoot)("sniperAuto", sniperAuto)("sniperSemi", sniperSemi)(
      "birdLayer", birdLayer)("autoShootLayer", autoShootLayer)("gunState", gunState)("_Bullet",
                                                                                      _Bullet);
  // A partial pass may concern other fields altogether, so it must not fail over the camera or the
  // class flags.
  if (!f.reading_whole()) return;
  // Without these the rifle has no view to zoom or no magazine to fire from.
  if (!NormalCamera) throw engine::FieldError("NormalCamera", "a rifle needs its view camera");
  // ammo_class() looks at sniperAuto alone, so two equal flags would silently pick a class: both
  // set would count as automatic, neither as semi-automatic.
  if (sniperAuto == sniperSemi)
    throw engine::FieldError("sniperAuto",
                             "exactly one of sniperAuto and sniperSemi must be set (" +
                                 std::string(sniperAuto ? "both are" : "neither is") + ")");
}

// ---- lifecycle --------------------------------------------------------------

void Sniper_Main::on_created() {
  // _Bullet is a copy of the stored reserve counter. on_update reads it afresh, so a value written
  // to it elsewhere does not last.
  if (SniperShopManager* shop = Shop()) _Bullet = read_counter(reserve_key(*shop, ammo_class()));
  if (rayfirer) weaponfirer = rayfirer->get_component<engine::RayCastFirer>();
  // Looked up by its registered name and kept as a plain component, so this code needs no
  // knowledge of its type.
  if (player) playercontrol = player->get_component("playercontroller");
}

void Sniper_Main::on_enable() {
  // The flash may have been saved as active in the scene; it must show only during a shot.
  if (muzzle) muzzle->set_active(false);
  if (engine::Animation* clips = Clips())
    clips->cross_fade(readyAnim, 0.5, engine::PlayMode::StopAll);
  start_routine(ReadyCheck());
  // The sound source is found in on_start, so an enable that comes before it makes no sound.
  if (audiosource) PlaySound(SoundBoltStart);
  if (SniperShopManager* shop = Shop()) {
    shop->Update_SA_AutoShoot();
    shop->Update_SS_AutoShoot();
  }
}

// Moves from the ready clip to idle. The test is made once, after 1.2 s: a clip that is not past
// 80% by then gets no fade from here.
engine::Routine Sniper_Main::ReadyCheck() {
  co_await engine::wait_seconds(1.2);
  engine::Animation* clips = Clips();
  if (!clips) co_return;
  if (const engine::AnimationState* s = clips->state(readyAnim); s && s->normalized_time() > 0.8)
    clips->cross_fade(IdlePose);
}

void Sniper_Main::on_start() {
  sniperManager = SniperManager::Instance;
  if (zoomSlider) {
    zoomSliderValueText = zoomSlider->object().get_component_in_children<engine::Text>(true);
    if (zoomSliderValueText) zoomSliderValueText->text = std::to_string(zoomSlider->value());
    zoomSlider->set_min_value(minZoom);
    zoomSlider->set_max_value(maxZoom);
  }
  // Firing by itself starts switched off, whatever the scene stored.
  _AutoShoot = false;
  ShowMagazine();
  // A living shop manager takes the place of the one set in the scene; the scene's stays only if
  // there is none.
  if (SniperShopManager::Instance) sniperShop = SniperShopManager::Instance;
  if (engine::Animation* clips = Clips()) clips->animateWhenNotVisible = true;
  // The look controller may sit anywhere in the rig, so the search climbs to the topmost parent
  // and goes down from there.
  engine::SceneObject* root = &object();
  while (root->parent()) root = root->parent();
  FPSmotor = root->get_component_in_children<engine::LookController>(true);
  Zooming = false;
  audiosource = object().get_component<engine::AudioSource>();
  // The unzoomed field of view, which SetActive puts back. Until this line has run it is the
  // default of 60.
  if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
  // The chamber holds one round at most: a stored 5 becomes 1 and a stored -1 becomes 0.
  AmmoIn = std::clamp(AmmoIn, 0, 1);
  hit.reset();
  // on_update refreshes the ray last, so the first frame's probes need this one.
  UpdatePointerRay();
}

// A flash lit at the moment of disabling must not be left showing, nor the view left zoomed.
void Sniper_Main::on_disable() {
  if (muzzle) muzzle->set_active(false);
  ReleaseZoom();
}

void Sniper_Main::on_app_pause(bool paused) {
  if (paused) ReleaseZoom();
}

// ---- each frame -------------------------------------------------------------

void Sniper_Main::on_update() {
  // The display, the inputs and the gun's visibility are handled even while the rifle is inactive;
  // Shoot checks Active for itself.
  ShowMagazine();
  ManageInputs();
  // The argument is the visibility wanted, so the gun's camera is on exactly while not zooming.
  if (HideGunWhileZooming && NormalCamera && NormalCamera->enabled()) HideGun(!Zooming);
  // A hunt that is over leaves no one looking through the scope.
  if (SniperManager::GameEnd && Zooming) ReleaseZoom();
  // The cycle also runs without a clip player: a missing clip never stops the rifle.
  if (!Active) return;
  // Comes after the inputs, so a reload asked for this frame goes from kReloadStart into
  // StartReload in the same frame.
  ManageCycle();
  ManageZoom();
  UpdateAudioPitch();
  if (!Zooming)
    if (SniperManager* m = Manager()) m->zooming = false;
  if (engine::input().get_button_down("AutoShoot")) {
    // Only the owner of the class's upgrade, as with the on-screen button.
    SniperShopManager* shop = Shop();
    const bool owned = shop && (ammo_class() == AmmoClass::Automatic ? shop->has_auto_shoot_1()
                                                                     : shop->has_auto_shoot_2());
    if (owned) AutoShoot();
  }
  // Both probes use the ray left by the previous frame, since it is renewed only after them.
  // BirdProbe runs whether or not _AutoShoot is on.
  if (_AutoShoot) TargetProbe();
  if (SniperShopManager* shop = Shop()) _Bullet = read_counter(reserve_key(*shop, ammo_class()));
  BirdProbe();
  UpdatePointerRay();
}

void Sniper_Main::ManageInputs() {
  engine::Input& in = engine::input();
  // A click pressed and let go between two frames still fires; one on the
  // interface never reaches the trigger (the interface takes it).
  if (in.get_button("Fire1") || in.get_button_down("Fire1")) Shoot();
  if (in.get_button_down("Aim")) Zooming = !Zooming;
  const float wheel = in.get_axis("Mouse ScrollWheel");
  if (wheel < 0 && Active) ZoomOut();
  if (wheel > 0) ZoomDelta(1);
  if (in.get_button_down("Reload")) Reload();
  if (in.get_button_down("AimOffsetDown")) OffsetAdjust({0, -1});
  if (in.get_button_down("AimOffsetUp")) OffsetAdjust({0, 1});
  if (in.get_button_down("AimOffsetLeft")) OffsetAdjust({-1, 0});
  if (in.get_button_down("AimOffsetRight")) OffsetAdjust({1, 0});
  if (in.get_button_down("Jump"))
    if (engine::Animation* clips = Clips(); clips && clips->has_clip(JumpPose))
      clips->play(JumpPose, engine::PlayMode::StopAll);
}

void Sniper_Main::UpdateAudioPitch() {
  // The rifle's sounds slow down in slow motion, never below half pitch.
  if (audiosource)
    audiosource->pitch = std::max(static_cast<float>(engine::time().time_scale), 0.5f);
}

void Sniper_Main::ShowMagazine() {
  if (bulletText) bulletText->text = std::to_string(magazine());
}

// ---- operations -------------------------------------------------------------

void Sniper_Main::HideGun(bool visible) {
  // Despite the name, true shows the gun and false hides it.
  if (GunView) GunView->set_enabled(visible);
}

// Switching either way drops the zoom and its step, so the rifle comes back unzoomed.
void Sniper_Main::SetActive(bool active) {
  Active = active;
  object().set_active(active);
  IndexZoom = 0;
  Zooming = false;
  // From below the view the sway brings it back; with no sway it is put back.
  transform().set_local_position(FPSmotor ? positionTemp - engine::kUp : positionTemp);
  if (NormalCamera) SetFieldOfView(fovTemp);
}

void Sniper_Main::doRetract() {
  if (engine::Animation* clips = Clips()) clips->play(hideAnim);
}

// ---- helpers ----------------------------------------------------------------

int Sniper_Main::magazine() const {
  // Without a shop the magazine counts as empty. The reserve does too, so a reload ends at once in
  // StartReload.
  SniperShopManager* shop = Shop();
  return shop ? ammo_of(*shop, ammo_class()).magazine : 0;
}

int Sniper_Main::reserve() const {
  SniperShopManager* shop = Shop();
  return shop ? ammo_of(*shop, ammo_class()).reserve.get() : 0;
}

// Takes one round out of the shop's own record, through a reference. On false nothing has changed,
// and Shoot then leaves the chamber empty.
bool Sniper_Main::TakeFromMagazine() {
  SniperShopManager* shop = Shop();
  if (!shop) return false;
  int& rounds = ammo_of(*shop, ammo_class()).magazine;
  if (rounds < 1) return false;
  --rounds;
  return true;
}

// The rifle's own reference comes first, then the global instance. Null when neither exists, so
// callers must check.
SniperShopManager* Sniper_Main::Shop() const {
  return sniperShop ? sniperShop.get() : SniperShopManager::Instance.get();
}

SniperManager* Sniper_Main::Manager() const {
  return sniperManager ? sniperManager.get() : SniperManager::Instance.get();
}

// Null is an accepted answer: the rifle then works without animation, and the bolt finishes at
// once.
engine::Animation* Sniper_Main::Clips() const {
  return object().get_component<engine::Animation>();
}

void Sniper_Main::PlaySound(const engine::AudioClipRef& clip) {
  if (!clip.empty() && audiosource) audiosource->play_one_shot(clip);
}

// The bolt's jolt, with a roll of the view. Shoot kicks the look controller directly and sets no
// roll.
void Sniper_Main::Kick(float amount, const engine::Vec3& roll) {
  if (!FPSmotor) return;
  FPSmotor->set_roll_offset(roll);
  FPSmotor->kick(amount);
}

ENGINE_REGISTER_COMPONENT(Sniper_Main);

}  // namespace game
