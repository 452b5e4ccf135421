#pragma once
// Spent cases that nobody removes (the semi-automatic rifle's) are kept to a
// scene-wide number; past it the oldest goes first, so a long hunt never piles
// them up.
#include <deque>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

namespace engine {
class SceneObject;
class Scene;
}  // namespace engine

namespace game {

class LooseCases : public engine::Service {
 public:
  static constexpr int kMaxCases = 40;
  static LooseCases& of(engine::Scene& scene);

  void add(engine::SceneObject& shell);
  int count() const;

 private:
  void forget_gone();
  std::deque<engine::Ref<engine::SceneObject>> cases_;
};

}  // namespace game
