/*
 * Names the two kit layers during static initialisation, only where the name is still empty, so an
 * earlier name stays.
 */
#include "platform/kits/kit_layers.hpp"

namespace engine::kits {
namespace {

const bool named = [] {
  Layers& layers = Layers::instance();
  if (layers.name(kPlayerLayer).empty()) layers.set_name(kPlayerLayer, "Player");
  if (layers.name(kBirdLayer).empty()) layers.set_name(kBirdLayer, "Bird");
  return true;
}();

}  // namespace
}  // namespace engine::kits
