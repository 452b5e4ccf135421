/*
 * Fires the "Close" trigger on the main or level menu's animator when the matching bound handler
 * runs. The animators come in through the field list, and one that is not set makes the call do
 * nothing.
 */
#include "game/menu_animators_controller.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/class_info.hpp"
#include "platform/data/fields.hpp"

namespace game {

namespace {
void close(const engine::Ref<engine::Animator>& a) {
  if (a) a->set_trigger("Close");
}
}  // namespace

void MenuAnimatorsController::describe(engine::ClassBuilder& b) {
  b.on("CloseMainMenu", &MenuAnimatorsController::CloseMainMenu)
      .on("CloseLevelMenu", &MenuAnimatorsController::CloseLevelMenu);
}

void MenuAnimatorsController::fields(engine::Fields& f) {
  f("mainMenuAnimator", mainMenuAnimator)("homeMenuAnimator", homeMenuAnimator);
  f("shopMenuAnimator", shopMenuAnimator)("settingMenuAnimator", settingMenuAnimator);
  f("helpMenuAnimator", helpMenuAnimator)("gameOverMenuAnimator", gameOverMenuAnimator);
  f("pauseMenuAnimator", pauseMenuAnimator)("levelMenuAnimator", levelMenuAnimator);
  f("areYoySurePanelAnimator", areYoySurePanelAnimator);
}

// Only the animation is triggered. The manager's menu flags stay as they are, and UpdateMenu goes
// on following them.
void MenuAnimatorsController::CloseMainMenu() { close(mainMenuAnimator); }
void MenuAnimatorsController::CloseLevelMenu() { close(levelMenuAnimator); }

ENGINE_REGISTER_COMPONENT(MenuAnimatorsController);

}  // namespace game
