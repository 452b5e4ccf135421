/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in ones on first use.
 */
#include "platform/core/layers.hpp"

namespace engine {

Layers::Layers() {
  names_[kDefault] = "Default";
  names_[kTransparentFX] = "TransparentFX";
  names_[kIgnoreRaycast] = "Ignore Raycast";
  names_[kWater] = "Water";
  names_[kUI] = "UI";
}

Layers& Layers::instance() {
  static Layers layers;
  return layers;
}

// Unnamed slots never match; if two layers share a name, the lowest index wins.
int Layers::layer(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

const std::string& Layers::name(int layer) const {
  // Static, because the returned reference must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < 32 ? names_[layer] : none;
}

void Layers::set_name(int layer, std::string name) {
  if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

}  // namespace engine
