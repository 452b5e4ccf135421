#include "game/show_credits.hpp"

#include <string>

#include "game/sniper_manager.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/text.hpp"

namespace game {

void ShowCredits::on_start() {
  text = object().get_component<engine::Text>();
  write();
}

// Every frame: purchases, kills and rewards all change the balance, but only
// through the store, so an unchanged store leaves the label as it is.
void ShowCredits::on_update() {
  const bool same = shown_ && shown_revision_ == engine::SettingsStore::revision() && text &&
                    text->text == shown_text_;
  if (!same) write();
}

void ShowCredits::write() {
  if (!text) return;
  shown_revision_ = engine::SettingsStore::revision();
  shown_ = true;
  shown_text_ = std::to_string(SniperManager::TotalCredits.get());
  text->text = shown_text_;
}

ENGINE_REGISTER_COMPONENT(ShowCredits);

}  // namespace game
