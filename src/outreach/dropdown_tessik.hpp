#pragma once
// Folds a list open and shut with a button: the child "Container" eases its
// vertical scale toward 1 (open) or 0 (shut).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Button;
class UiRect;
}  // namespace engine

namespace game {

class DropdownTessik : public engine::Component {
  ENGINE_COMPONENT(DropdownTessik)
 public:
  static constexpr float kSpeed = 12;  // per second, times the frame time

  engine::Ref<engine::UiRect> container;
  bool isOpen = false;
  engine::Ref<engine::Button> button;

  void fields(engine::Fields& f) override;
  static void describe(engine::ClassBuilder& b);
  void on_start() override;
  void on_update() override;

  void MakeOpen();

 private:
  bool bound_in_scene() const;
};

}  // namespace game
