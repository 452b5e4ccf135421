#include "platform/anim/animation_service.hpp"

#include <algorithm>

#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"

namespace engine {

AnimationService& animation_service() { return Engine::current().service<AnimationService>(); }

void AnimationService::add(Animator& a) { animators_.emplace_back(a); }
void AnimationService::add(Animation& a) { players_.emplace_back(a); }

void AnimationService::remove(Animator& a) {
  std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r.get() == &a; });
}

void AnimationService::remove(Animation& a) {
  std::erase_if(players_, [&](const Ref<Animation>& r) { return !r || r.get() == &a; });
}

// Copies: a clip event may switch objects on or off, which adds or removes entries.
void AnimationService::on_advance(double dt) {
  for (auto& r : std::vector(animators_))
    if (Animator* a = r.get()) a->advance(dt);
  for (auto& r : std::vector(players_))
    if (Animation* p = r.get()) p->advance(dt);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(players_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace engine
