#pragma once
// Turns the behaviour controller's states into the animal's animator parameters.
#include <string_view>

#include "platform/anim/animator.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class EnemyController;

class EnemyAnimator : public engine::Component {
  ENGINE_COMPONENT(EnemyAnimator)
 public:
  engine::Ref<EnemyController> controller;

  void fields(engine::Fields& f) override;
  void on_created() override;

  void Walk(bool walk);
  void Run(bool run);
  void Attack();
  void Dead();

 private:
  // Walk and Run are set every frame: their parameters are looked up once per animator.
  struct Kept {
    engine::Animator* animator = nullptr;
    engine::Animator::Handle handle;
  };
  Kept walk_, run_;
  void set(Kept& kept, std::string_view name, bool v);
  engine::Ref<engine::Animator> anim;
};

}  // namespace game
