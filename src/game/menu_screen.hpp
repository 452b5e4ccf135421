#pragma once
// A screen that fades in through its canvas group: it starts fully transparent.
// Screens built on it may replace what happens when it is created.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class CanvasGroup;
}

namespace game {

class MenuScreen : public engine::Component {
  ENGINE_COMPONENT(MenuScreen)
 public:
  enum class TransitionDirection { Forward = 0, Back = 1 };

  engine::ObjectRef defaultUIItem;

  engine::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }

  void fields(engine::Fields& f) override;
  void on_created() override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace game
