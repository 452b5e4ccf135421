#pragma once
// The animation stage: every enabled animator and clip player advances by the
// frame time, and clip events are sent, after the routines of the frame.
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

namespace engine {

class Animator;
class Animation;

class AnimationService : public Service {
 public:
  void on_advance(double dt) override;
  void add(Animator& a);
  void add(Animation& a);
  void remove(Animator& a);
  void remove(Animation& a);

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
  // The frame's copies, their storage kept from frame to frame.
  std::vector<Ref<Animator>> animators_now_;
  std::vector<Ref<Animation>> players_now_;
};

AnimationService& animation_service();

}  // namespace engine
