/*
 * Switches two panels in opposite directions, through two handlers registered by name so that
 * scene events can call them.
 */
#include "outreach/other_games.hpp"

#include "game/menu_support.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

void Other_Games::fields(engine::Fields& f) {
  f("_OtherGamePanel", _OtherGamePanel)("menuPanel", menuPanel);
}

void Other_Games::describe(engine::ClassBuilder& b) {
  b.on("OpenOtherGamePanel", &Other_Games::OpenOtherGamePanel)
      .on("CloseOtherGamePanel", &Other_Games::CloseOtherGamePanel);
}

void Other_Games::OpenOtherGamePanel() {
  // Both panels are set on every call, so the result does not depend on which was showing before.
  set_panel(_OtherGamePanel, true);
  set_panel(menuPanel, false);
}

void Other_Games::CloseOtherGamePanel() {
  set_panel(_OtherGamePanel, false);
  set_panel(menuPanel, true);
}

ENGINE_REGISTER_COMPONENT(Other_Games);

}  // namespace game
