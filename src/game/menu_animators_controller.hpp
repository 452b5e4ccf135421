#pragma once
// The menu panels' animators in one place, for buttons that close a panel
// without going through the game manager.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Animator;
}

namespace game {

class MenuAnimatorsController : public engine::Component {
  ENGINE_COMPONENT(MenuAnimatorsController)
 public:
  engine::Ref<engine::Animator> mainMenuAnimator;
  engine::Ref<engine::Animator> homeMenuAnimator;
  engine::Ref<engine::Animator> shopMenuAnimator;
  engine::Ref<engine::Animator> settingMenuAnimator;
  engine::Ref<engine::Animator> helpMenuAnimator;
  engine::Ref<engine::Animator> gameOverMenuAnimator;
  engine::Ref<engine::Animator> pauseMenuAnimator;
  engine::Ref<engine::Animator> levelMenuAnimator;
  engine::Ref<engine::Animator> areYoySurePanelAnimator;

  void CloseMainMenu();
  void CloseLevelMenu();

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;
};

}  // namespace game
