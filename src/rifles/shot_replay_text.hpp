#pragma once
// The shot replay's panel text: what the shot struck and its figures.
#include <string>

#include "platform/kits/shot_record.hpp"

namespace game {

// "Head", "Body" or "Bird" for the zones, the object's name for anything
// else struck, "Missed" for a flight that struck nothing.
std::string struck_label(const engine::ShotRecord& shot);
std::string shot_replay_text(const engine::ShotRecord& shot);

}  // namespace game
