// The game's own layer names, added to the engine's table at start-up.
// "Ignore Shot" holds what bullets fly through but ray casts still see;
// "Gun View" what only the rifle's own camera draws (the rifle in the hands).
#include "platform/core/layers.hpp"

namespace game {
namespace {

const bool named = [] {
  engine::Layers& layers = engine::Layers::instance();
  if (layers.name(8).empty()) layers.set_name(8, "Ignore Shot");
  if (layers.name(9).empty()) layers.set_name(9, "Gun View");
  return true;
}();

}  // namespace
}  // namespace game
