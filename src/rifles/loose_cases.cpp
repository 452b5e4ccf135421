/*
 * Keeps spent cases in a queue with the oldest at the front, and each add removes from the scene
 * whatever exceeds the limit.
 */
#include "rifles/loose_cases.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"

namespace game {

LooseCases& LooseCases::of(engine::Scene& scene) { return scene.service<LooseCases>(); }

void LooseCases::add(engine::SceneObject& shell) {
  // Entries already gone must not count towards the limit, or live cases would be removed early.
  forget_gone();
  cases_.emplace_back(shell);
  while (static_cast<int>(cases_.size()) > kMaxCases) {
    if (engine::SceneObject* oldest = cases_.front().get()) oldest->scene().remove(*oldest);
    cases_.pop_front();
  }
}

int LooseCases::count() const {
  return static_cast<int>(std::count_if(
      cases_.begin(), cases_.end(), [](const auto& c) { return c && !c->marked_for_removal(); }));
}

void LooseCases::forget_gone() {
  std::erase_if(cases_, [](const auto& c) { return !c || c->marked_for_removal(); });
}

}  // namespace game
