#pragma once
// The state of a navigation-driven animal.
namespace game {

enum class EnemyState { IDLE = 0, PATROL = 1, CHASE = 2, ATTACK = 3 };

}  // namespace game
