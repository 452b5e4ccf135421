#pragma once
// The hunt's progress display. The game manager prepares it at the start of
// each hunt; the display itself is filled in with the level progress work.
#include "platform/core/component.hpp"
#include "platform/data/fields.hpp"

namespace game {

class LevelProgress : public engine::Component {
  ENGINE_COMPONENT(LevelProgress)
 public:
  // Prepares the display for a new hunt (reads the selected level's quota).
  void SetLevel() {}

  static void describe(engine::ClassBuilder& b) { b.on("SetLevel", &LevelProgress::SetLevel); }
};

}  // namespace game
