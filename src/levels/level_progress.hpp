#pragma once
// The hunt's progress display. The game manager raises HuntBegins at the start
// of each hunt and the display prepares itself; the display itself is filled
// in with the level progress work.
#include "game/sniper_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/data/fields.hpp"

namespace game {

class LevelProgress : public engine::Component {
  ENGINE_COMPONENT(LevelProgress)
 public:
  // Subscribed from the start: the display sits on a panel that is switched
  // off until the hunt is under way.
  LevelProgress() : huntBegins_(SniperManager::HuntBegins.subscribe([this] { SetLevel(); })) {}

  // Prepares the display for a new hunt (reads the selected level's quota).
  void SetLevel() {}

  static void describe(engine::ClassBuilder& b) { b.on("SetLevel", &LevelProgress::SetLevel); }

 private:
  engine::Event<>::Token huntBegins_;
};

}  // namespace game
