#pragma once
// The level panel's locks: the button of level N can be pressed only once the
// level before it has been won. Set once when the panel is created; a level won
// shows on the panel after the next scene load.
#include <array>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class LevelManagerSniper : public engine::Component {
  ENGINE_COMPONENT(LevelManagerSniper)
 public:
  static constexpr int kFirstLocked = 2;

  void on_created() override;

  // The button object of level n (2..16), or null when the panel lacks it.
  engine::SceneObject* button(int n) const;
  // The panel path of level n's button.
  static std::string button_path(int n);

 private:
  // _L2_Button ... _L16_Button.
  std::array<engine::ObjectRef, 15> buttons_;
};

}  // namespace game
