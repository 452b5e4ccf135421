#include "levels/level_progress.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LevelProgress);

}  // namespace game
