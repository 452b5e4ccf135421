/*
 * Looks up the object's canvas group at creation, keeps it for CanvasGroup() and zeroes its alpha;
 * without one nothing changes.
 */
#include "game/menu_screen.hpp"

#include "platform/data/fields.hpp"
#include "platform/ui/canvas.hpp"

namespace game {

void MenuScreen::fields(engine::Fields& f) { f("defaultUIItem", defaultUIItem); }

void MenuScreen::on_created() {
  canvasGroup = object().get_component<engine::CanvasGroup>();
  if (canvasGroup) canvasGroup->alpha = 0;
}

ENGINE_REGISTER_COMPONENT(MenuScreen);

}  // namespace game
