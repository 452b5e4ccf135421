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

namespace {
// Copies: a clip event may switch objects on or off, which adds or removes entries.
// The copy is taken out while in use, so a step within a step makes its own.
template <class T>
void advance_all(const std::vector<Ref<T>>& list, std::vector<Ref<T>>& kept, double dt) {
  std::vector<Ref<T>> now = std::move(kept);
  now.assign(list.begin(), list.end());
  for (auto& r : now)
    if (T* t = r.get()) t->advance(dt);
  now.clear();
  kept = std::move(now);
}
}  // namespace

void AnimationService::on_advance(double dt) {
  advance_all(animators_, animators_now_, dt);
  advance_all(players_, players_now_, dt);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(players_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace engine
