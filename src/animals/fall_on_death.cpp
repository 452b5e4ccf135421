/*
 * Tips a dying animal onto its side, following the animator's progress through the dead state.
 * Each frame is computed from the pose kept at the start, so rounding does not build up and the
 * frame rate does not alter the end pose.
 */
#include "animals/fall_on_death.hpp"

#include <algorithm>

#include "animals/animation_tags.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

void FallOnDeath::fields(engine::Fields& f) { f("lift", lift); }

void FallOnDeath::on_late_update() {
  engine::Animator* anim = anim_.get(object());
  if (!anim || !anim->is_in_state(AnimationTags::DEAD_TRIGGER)) return;
  if (!falling_) {
    falling_ = true;
    from_position_ = transform().position();
    from_rotation_ = transform().rotation();
  }
  // Slow at first, then quicker, as a heavy body goes over.
  const float t = std::clamp(static_cast<float>(anim->normalized_time()), 0.0f, 1.0f);
  // Halfway, t = 0.5 gives 0.25: a roll of 22.5 degrees and, with a lift of 0.5, a rise of 0.125.
  const float eased = t * t;
  const engine::Quat roll = glm::angleAxis(glm::radians(90.0f) * eased, engine::kForward);
  transform().set_rotation(from_rotation_ * roll);
  transform().set_position(from_position_ + engine::Vec3(0, lift * eased, 0));
}

ENGINE_REGISTER_COMPONENT(FallOnDeath);

}  // namespace game
