#pragma once
// A button: a press and a release inside it, while it is active and interactable,
// runs its onClick actions. Presses reach it in the input stage, before any update.
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_action.hpp"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)

 public:
  UiEvent onClick;

  void fields(Fields& f) override;
  void on_created() override;
  // Clicks it as a player would; nothing when it is not interactable.
  bool press();
  void on_pointer_up(Vec2 position, bool inside) override;
};

}  // namespace engine
