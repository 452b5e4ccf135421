#pragma once
// A hunt that can be neither won nor lost is a broken scene: every level's
// animals must have pools, and the pools must hold at least the level's quota.
#include <string>

#include "platform/core/scene.hpp"

namespace game {

// Throws engine::LoadError naming the first level that fails. A scene without
// a game manager or pools has no hunt to check.
void check_levels_can_be_won(engine::Scene& scene, const std::string& file);

}  // namespace game
