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

void EnemyAnimator::Walk(bool walk) {
  if (anim) anim->set_bool(AnimationTags::WALK_PARAMETER, walk);
}

void EnemyAnimator::Run(bool run) {
  if (anim) anim->set_bool(AnimationTags::RUN_PARAMETER, run);
}

void EnemyAnimator::Attack() {
  if (anim) anim->set_trigger(AnimationTags::ATTACK_TRIGGER);
}

void EnemyAnimator::Dead() {
  if (anim) anim->set_trigger(AnimationTags::DEAD_TRIGGER);
}

ENGINE_REGISTER_COMPONENT(EnemyAnimator);

}  // namespace game
