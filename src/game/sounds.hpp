#pragma once
// The game's way to the sound player: effects and music by name.
#include <string_view>

namespace game {

void play_sound(std::string_view name);
void play_music(std::string_view name);

}  // namespace game
