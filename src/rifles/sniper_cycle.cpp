// The weapon cycle: cooldown after a bolt-action shot, the bolt with its case,
// and the reload from the stored reserve.
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/templates.hpp"
#include "platform/physics/rigidbody.hpp"
#include "rifles/sniper_main.hpp"

namespace game {

void Sniper_Main::ManageCycle() {
  switch (gunState) {
    case kReady:
      if (AmmoIn <= 0 && magazine() >= 1) WorkBolt();
      break;
    case kCooldown:
      if (engine::time().time >= cooldowntime + CooldownTime) gunState = kReady;
      break;
    case kBolt:
      StepBolt();
      break;
    case kReloadStart:
      StartReload();
      break;
    case kReloading:
      StepReload();
      break;
    default:
      gunState = kReady;  // a scene's stray value
  }
}

void Sniper_Main::Reload() {
  // The chamber is emptied only once the reload really begins.
  if (gunState == kReady) gunState = kReloadStart;
}

void Sniper_Main::WorkBolt() {
  engine::Animation* clips = Clips();
  TakeFromMagazine();
  PlaySound(SoundBoltStart);
  if (!clips || !clips->has_clip(BoltPose)) {
    FinishBolt();  // no bolt clip: the next round goes in at once
    return;
  }
  clips->set_clip(BoltPose);
  clips->cross_fade(BoltPose, 0.5, engine::PlayMode::StopAll);
  gunState = kBolt;
  if (Zooming) Kick(0.2f, {0, 0, 20});
}

void Sniper_Main::StepBolt() {
  engine::Animation* clips = Clips();
  engine::AnimationState* s = clips ? clips->state(BoltPose) : nullptr;
  if (!s) {
    FinishBolt();
    return;
  }
  // Keeps it going if something stopped it; a clip that ended holds its end.
  if (!s->enabled && s->normalized_time() < 1) clips->play();
  const double t = s->normalized_time();
  if (t > BoltTime && !boltout) EjectBoltCase();
  if (t > 0.9) FinishBolt();
}

void Sniper_Main::FinishBolt() {
  if (!boltout) EjectBoltCase();
  AmmoIn = 1;
  gunState = kReady;
  if (engine::Animation* clips = Clips()) clips->cross_fade(IdlePose);
  PlaySound(SoundBoltEnd);
}

void Sniper_Main::EjectBoltCase() {
  boltout = true;
  if (Shell.empty() || !ShellSpawn) return;
  const engine::Transform& at = ShellSpawn->transform();
  engine::SceneObject& shell = engine::instantiate(scene(), Shell, at.position(), at.rotation());
  if (auto* body = shell.get_component<engine::Rigidbody>()) {
    body->add_force(at.right() * 2.0f);
    body->add_torque(engine::to_euler_degrees(engine::Random::instance().rotation()) * 10.0f);
  }
  scene().remove(shell, 5);
  if (Zooming) Kick(0.1f, {0, 0, -5});
}

void Sniper_Main::StartReload() {
  engine::Animation* clips = Clips();
  if (!clips || !clips->has_clip(ReloadPose) || reserve() <= 0) {
    gunState = kReady;  // nothing to load: the chamber stays as it was
    return;
  }
  AmmoIn = 0;
  clips->set_clip(ReloadPose);
  clips->cross_fade(ReloadPose, 0.5, engine::PlayMode::StopAll);
  Zooming = false;
  gunState = kReloading;
  PlaySound(SoundReloadStart);
}

void Sniper_Main::StepReload() {
  engine::Animation* clips = Clips();
  engine::AnimationState* s = clips ? clips->state(ReloadPose) : nullptr;
  if (!s) {
    gunState = kReady;
    return;
  }
  if (clips->current_clip() != ReloadPose) {
    clips->set_clip(ReloadPose);
    clips->cross_fade(ReloadPose, 0.5);
  }
  if (s->normalized_time() <= 0.8) return;
  gunState = kReady;
  if (SniperShopManager* shop = Shop()) transfer_rounds(ammo_of(*shop, ammo_class()));
  if (magazine() >= 1) {
    clips->cross_fade(IdlePose);
    PlaySound(SoundReloadEnd);
  }
}

}  // namespace game
