#pragma once
// The layers the weapon kits rely on: the player's rig, which shots start inside
// and never hit, and the birds, which the first-person firer aims at.
#include "platform/core/layers.hpp"

namespace engine::kits {

inline constexpr int kPlayerLayer = 10;
inline constexpr int kBirdLayer = 11;

// A shot's mask with the player rig's layer taken out.
inline LayerMask shot_mask(int mask) {
  return static_cast<LayerMask>(mask) & ~Layers::bit(kPlayerLayer);
}

}  // namespace engine::kits
