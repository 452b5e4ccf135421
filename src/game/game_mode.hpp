#pragma once

namespace game {

// Spawning, kill counting and rig updates run only while Playing.
enum class GameMode { Paused = 0, Playing = 1 };

}  // namespace game
