#include "outreach/other_games.hpp"

#include "platform/core/class_info.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

namespace {
void show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->set_active(shown);
}
}  // namespace

void Other_Games::fields(engine::Fields& f) {
  f("_OtherGamePanel", _OtherGamePanel)("menuPanel", menuPanel);
}

void Other_Games::describe(engine::ClassBuilder& b) {
  b.on("OpenOtherGamePanel", &Other_Games::OpenOtherGamePanel)
      .on("CloseOtherGamePanel", &Other_Games::CloseOtherGamePanel);
}

void Other_Games::OpenOtherGamePanel() {
  show(_OtherGamePanel, true);
  show(menuPanel, false);
}

void Other_Games::CloseOtherGamePanel() {
  show(_OtherGamePanel, false);
  show(menuPanel, true);
}

ENGINE_REGISTER_COMPONENT(Other_Games);

}  // namespace game
