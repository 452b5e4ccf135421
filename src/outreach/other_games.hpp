#pragma once
// Swaps the main menu's content for the panel of the maker's other games and back.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class Other_Games : public engine::Component {
  ENGINE_COMPONENT(Other_Games)
 public:
  void fields(engine::Fields& f) override;
  static void describe(engine::ClassBuilder& b);
  void OpenOtherGamePanel();
  void CloseOtherGamePanel();

  engine::Ref<engine::SceneObject> _OtherGamePanel;
  engine::Ref<engine::SceneObject> menuPanel;
};

}  // namespace game
