/*
 * Forwards effect and music names to the engine's player, each copied into a std::string.
 */
#include "game/sounds.hpp"

#include <string>

#include "platform/audio/sound_player.hpp"

namespace game {

void play_sound(std::string_view name) { engine::play_sound(std::string(name)); }
void play_music(std::string_view name) { engine::play_music(std::string(name)); }

}  // namespace game
