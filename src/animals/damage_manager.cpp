/*
 * Takes hits off hp and, once it reaches zero, runs the death in one of two ways: a trigger on the
 * animal's own animator, or a swap for a posed body template. Both ApplyDamage forms end in Die,
 * which tells the other components through Enemy_Master. An animal still standing after Die is
 * picked up by on_update, which keeps looking at hp and makes the swap itself.
 */
#include "animals/damage_manager.hpp"

#include "animals/enemy_animator.hpp"
#include "animals/enemy_controller.hpp"
#include "animals/enemy_master.hpp"
#include "animals/manager_link.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numeric.hpp"
#include "platform/core/random.hpp"
#include "platform/data/templates.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace game {

void DamageManager::fields(engine::Fields& f) {
  f("deadbody", deadbody)("hitsound", hitsound)("hp", hp)("Credits", Credits);
  f("distancedamage", distancedamage)("withDeadAnimation", withDeadAnimation);
  f("enemyController", enemyController);
}

void DamageManager::on_start() {
  if (!enemyController) enemyController = object().get_component<EnemyController>();
  sniperManager = find_manager(scene());
}

void DamageManager::on_update() {
  // Killed without a zone, or by a zone that names no body: a random one.
  if (hp > 0) return;
  // Dead switches the animal off when the swap succeeds, so this is reached by an animal still
  // waiting for its body.
  const std::vector<std::size_t> bodies = usable_bodies();
  if (bodies.empty()) return;
  const int pick = engine::Random::instance().range(0, static_cast<int>(bodies.size()));
  Dead(static_cast<std::int32_t>(bodies[static_cast<std::size_t>(pick)]));
}

void DamageManager::ApplyDamage(std::int32_t damage, const engine::Vec3&, float distance,
                                std::int32_t suffix) {
  // Further hits on a dead animal stop here, so a kill is paid and counted once.
  if (hp <= 0) return;
  hp = engine::saturating_sub(hp, damage);
  distancedamage = distance;
  if (hp > 0) {
    if (enemyController) enemyController->Chase();
    return;
  }
  if (withDeadAnimation) {
    DeathAnimation();
  } else {
    Dead(suffix);
  }
  // Dead has already run, so Die can tell from the active flag whether the swap took place.
  Reward();
  Die(suffix);
}

void DamageManager::ApplyDamage(std::int32_t damage, const engine::Vec3&, float distance) {
  if (hp <= 0) return;
  hp = engine::saturating_sub(hp, damage);
  // A survivor of this form is not sent chasing, and a kill skips Reward. Die gets -1 because no
  // zone was hit.
  distancedamage = distance;
  // Killed all the same, though unpaid: the body comes at the next check.
  if (hp > 0) return;
  if (withDeadAnimation) DeathAnimation();
  Die(-1);
}

void DamageManager::Reward() {
  SniperManager::OnShowScore(Credits);
  SniperManager::TotalCredits = engine::saturating_add(SniperManager::TotalCredits.get(), Credits);
  // A kill after the hunt ended (the player dead, or the level won) counts
  // for no level.
  if (sniperManager && !SniperManager::GameEnd && !sniperManager->hunt_over())
    sniperManager->totallEnemyKilled = engine::saturating_add(sniperManager->totallEnemyKilled, 1);
}

void DamageManager::Die(std::int32_t) {
  object().set_tag("Untagged");
  if (auto* master = object().get_component<Enemy_Master>()) master->CallEventEnemyDie();
  // Nothing is left to do if the death animation has scheduled the removal, or if Dead has swapped
  // the animal and switched it off.
  if (withDeadAnimation || !object().active_self()) return;
  // Still standing: it waits for its body, or goes without one.
  Halt();
  if (usable_bodies().empty()) scene().remove(object(), kAnimalGoesAfter);
}

// This component stays enabled, since its on_update still has to bring the body.
void DamageManager::Halt() {
  if (auto* agent = object().get_component<engine::NavMeshAgent>()) agent->set_enabled(false);
  if (enemyController) enemyController->set_enabled(false);
  if (auto* adapter = object().get_component<EnemyAnimator>()) adapter->set_enabled(false);
}

void DamageManager::DeathAnimation() {
  Halt();
  if (auto* anim = object().get_component<engine::Animator>()) anim->set_trigger("Dead");
  scene().remove(object(), kDeathAnimationLasts);
}

// Returns indices into deadbody, not positions among the named ones: with entries "", "A", "B" it
// gives 1 and 2, numbers that Dead accepts. A listed name may still lack a template.
std::vector<std::size_t> DamageManager::usable_bodies() const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < deadbody.size(); ++i)
    if (!deadbody[i].empty()) out.push_back(i);
  return out;
}

void DamageManager::Dead(std::int32_t suffix) {
  // An index outside the list, such as -1, leaves the animal standing and active.
  if (suffix < 0 || static_cast<std::size_t>(suffix) >= deadbody.size()) return;
  const engine::TemplateRef& t = deadbody[static_cast<std::size_t>(suffix)];
  if (t.empty()) return;
  if (!engine::Templates::instance().exists(t.name)) {
    engine::log_error(object().path() + ": no dead body template " + t.name);
    return;
  }
  engine::SceneObject& body =
      engine::instantiate(scene(), t, transform().position(), transform().rotation());
  // The pose is copied while the animal is still there to read; it is then hidden at once and
  // removed after kAnimalGoesAfter, while the body stays for kBodyLasts.
  CopyTransformsRecurse(object(), body);
  scene().remove(body, kBodyLasts);
  object().set_active(false);
  scene().remove(object(), kAnimalGoesAfter);
}

void DamageManager::CopyTransformsRecurse(const engine::SceneObject& src,
                                          engine::SceneObject& dst) {
  dst.transform().set_position(src.transform().position());
  dst.transform().set_rotation(src.transform().rotation());
  // Walks the body's children and pairs them by name. A child with no namesake in the animal keeps
  // the template's pose, as does everything below it.
  for (engine::SceneObject* child : dst.children())
    if (const engine::SceneObject* twin = src.find_child(child->name()))
      CopyTransformsRecurse(*twin, *child);
}

void DamageManager::AfterDead(std::int32_t) {}

ENGINE_REGISTER_COMPONENT(DamageManager);

}  // namespace game
