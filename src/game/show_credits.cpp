#include "game/show_credits.hpp"

#include <string>

#include "game/sniper_manager.hpp"
#include "platform/ui/text.hpp"

namespace game {

void ShowCredits::on_start() {
  text = object().get_component<engine::Text>();
  write();
}

// Every frame: purchases, kills and rewards all change the balance.
void ShowCredits::on_update() { write(); }

void ShowCredits::write() {
  if (text) text->text = std::to_string(SniperManager::TotalCredits.get());
}

ENGINE_REGISTER_COMPONENT(ShowCredits);

}  // namespace game
