#include "game/sounds.hpp"

namespace game {

// Silent until the sound player exists: sounds are never part of the game's
// logic, so nothing else waits on them.
void play_sound(std::string_view) {}
void play_music(std::string_view) {}

}  // namespace game
