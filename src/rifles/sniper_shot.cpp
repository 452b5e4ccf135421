// The shot: bullets from the screen centre with the ray-cast firer, the flash
// and smoke, and the semi-automatic rifle's flying case.
#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/flag_guard.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/templates.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/look_controller.hpp"
#include "platform/kits/raycast_firer.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particles.hpp"
#include "rifles/loose_cases.hpp"
#include "rifles/sniper_main.hpp"

namespace game {

namespace {
// Far past any sensible spread, and clear of the overflow that negating the
// smallest int would be.
constexpr int kMaxSpread = 1'000'000;
}  // namespace

// Fires, or clicks on an empty chamber, then settles the next state of the cycle. The trigger and
// both probes call it as often as they like; the checks at the top set the pace.
void Sniper_Main::Shoot() {
  if (!Active) return;
  const double now = engine::time().time;
  if (!(now > timefire + FireRate) || gunState != kReady) return;
  if (AmmoIn > 0) {
    if (FPSmotor) FPSmotor->kick(KickPower);
    PlaySound(SoundGunFire);
    if (!Bullets.empty() && NormalCamera)
      for (int i = 0; i < BulletNum; ++i) FireBullet(*NormalCamera);
    // Marks the spent case as still inside. EjectBoltCase sets it true, so the bolt throws the
    // case once.
    boltout = false;
    if (engine::Animation* clips = Clips()) {
      clips->stop();
      clips->play(ShootPose, engine::PlayMode::StopAll);
    }
    // Two clocks from one moment: timefire holds back the next Shoot, cooldowntime the move from
    // kCooldown to kReady.
    timefire = cooldowntime = now;
    if (SemiAuto) {
      start_routine(EjectCase(0));
      // The next round is chambered at once: a magazine of 5 drops to 4 and AmmoIn is 1 again.
      AmmoIn = TakeFromMagazine() ? 1 : 0;
    } else {
      // The chamber is now empty; after the cooldown ManageCycle works the bolt to fill it.
      gunState = kCooldown;
      AmmoIn = std::max(AmmoIn - 1, 0);
    }
  } else {
    PlaySound(SoundEmpty);
    timefire = now;  // one click a fire-rate wait while the trigger is held
  }
  // Overrides the kCooldown set above. With no reserve StartReload falls back to kReady.
  if (magazine() < 1) gunState = kReloadStart;
}

void Sniper_Main::FireBullet(const engine::Camera& view) {
  const engine::Screen& screen = engine::screen();
  const engine::Vec3 centre{screen.width / 2, screen.height / 2, 0};
  engine::SceneObject& bullet = engine::instantiate(
      scene(), Bullets, view.screen_to_world_point(centre), view.transform().rotation());
  // Zero, or a negative spread from a scene, deviates nothing.
  const int s = std::clamp(Spread, 0, kMaxSpread);
  // Drawn anew for each bullet, so the bullets of one shot spread apart.
  engine::Random& random = engine::Random::instance();
  const float rx = static_cast<float>(random.range(-s, s));
  const float ry = static_cast<float>(random.range(-s, s));
  const float rz = static_cast<float>(random.range(-s, s));
  const engine::Vec3 deviation{Offset.x + rx, Offset.y + ry, rz};
  // Forward has length 1, so the deviation is tiny: an Offset.x of 2 with an rx of 3 adds 0.005 to
  // the direction's x.
  bullet.transform().set_forward(view.transform().forward() + 0.001f * deviation);
  scene().remove(bullet, LifeTimeBullet);
  start_routine(MuzzleFlash());
  if (weaponfirer) {
    weaponfirer->set_muzzle(muzzle.get());
    weaponfirer->fire();
  }
}

// Started once per bullet. The muzzle is tested again after the wait because it may have gone
// meanwhile.
engine::Routine Sniper_Main::MuzzleFlash() {
  engine::FlagGuard shown(flash_shown_);
  if (muzzlesmoke)
    if (auto* smoke = muzzlesmoke->get_component<engine::ParticleSystem>()) smoke->emit(1);
  if (muzzle) muzzle->set_active(true);
  co_await engine::wait_seconds(0.05);
  if (muzzle) muzzle->set_active(false);
}

engine::Routine Sniper_Main::EjectCase(float wait) {
  co_await engine::wait_seconds(wait);
  if (Shell.empty() || !ShellSpawn) co_return;
  const engine::Transform& at = ShellSpawn->transform();
  // Kept as a reference that can turn null, since the case may be removed during the frame's wait
  // below.
  engine::ObjectRef shell = &engine::instantiate(scene(), Shell, at.position(), at.rotation());
  LooseCases::of(scene()).add(*shell);
  co_await engine::next_frame();
  if (!shell) co_return;
  if (auto* body = shell->get_component<engine::Rigidbody>()) {
    body->add_relative_force({60, 70, 0});
    body->add_relative_torque({500, 20, 800});
  }
  // Up to a quarter turn either way from the rifle's own rotation, so the cases do not all lie
  // alike.
  const float turn = engine::Random::instance().range(-90.0f, 90.0f);
  shell->transform().set_local_rotation(transform().local_rotation() *
                                        glm::angleAxis(glm::radians(turn), engine::kUp));
}

}  // namespace game
