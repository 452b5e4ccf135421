/*
 * Passes walk, run, attack and death requests to the Animator found on the same object at
 * creation; without one the calls do nothing. Walk and Run set separate bools, and neither clears
 * the other, while Attack and Dead fire triggers.
 */
#include "animals/enemy_animator.hpp"

#include <string>

#include "animals/animation_tags.hpp"
#include "animals/enemy_controller.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

void EnemyAnimator::fields(engine::Fields& f) { f("controller", controller); }

void EnemyAnimator::on_created() {
  anim = object().get_component<engine::Animator>();
  if (!controller) controller = object().get_component<EnemyController>();
  if (controller) controller->set_enabled(true);
}

void EnemyAnimator::set(Kept& kept, std::string_view name, bool v) {
  engine::Animator* a = anim.get();
  if (!a) return;
  // A handle is kept together with the animator it came from, so a different animator forces a
  // fresh lookup by name.
  if (kept.animator != a) kept = {a, a->handle(name, engine::AnimParamType::Bool)};
  a->set_bool(kept.handle, v);
}

void EnemyAnimator::Walk(bool walk) { set(walk_, AnimationTags::WALK_PARAMETER, walk); }

void EnemyAnimator::Run(bool run) { set(run_, AnimationTags::RUN_PARAMETER, run); }

void EnemyAnimator::Attack() {
  if (anim) anim->set_trigger(AnimationTags::ATTACK_TRIGGER);
}

void EnemyAnimator::Dead() {
  if (anim) anim->set_trigger(AnimationTags::DEAD_TRIGGER);
}

ENGINE_REGISTER_COMPONENT(EnemyAnimator);

}  // namespace game
