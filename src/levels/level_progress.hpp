#pragma once
// The hunt's progress display. The game manager raises HuntBegins at the start
// of each hunt and the display prepares itself; the display itself is filled
// in with the level progress work.
#include "game/sniper_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event_list.hpp"
#include "platform/data/fields.hpp"

namespace game {

class LevelProgress : public engine::Component {
  ENGINE_COMPONENT(LevelProgress)
 public:
  // Subscribed from the start: the display sits on a panel that is switched
  // off until the hunt is under way.
  LevelProgress() : huntBegins_(SniperManager::HuntBegins.add([this] { SetLevel(); })) {}
  ~LevelProgress() override { SniperManager::HuntBegins.remove(huntBegins_); }
  LevelProgress(const LevelProgress&) = delete;
  LevelProgress& operator=(const LevelProgress&) = delete;

  // Prepares the display for a new hunt (reads the selected level's quota).
  void SetLevel() {}

  static void describe(engine::ClassBuilder& b) { b.on("SetLevel", &LevelProgress::SetLevel); }

 private:
  engine::EventList<>::Id huntBegins_;
};

}  // namespace game
