#pragma once
// The project's layer table: 32 layers by name, and masks of them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;
  static constexpr LayerMask kAll = 0xffffffffu;
  // Ray casts hit every layer but "Ignore Raycast" unless told otherwise.
  static constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

  static Layers& instance();
  // -1 when no layer has that name.
  int layer(std::string_view name) const;
  const std::string& name(int layer) const;
  void set_name(int layer, std::string name);
  // A mask of the named layers; unknown names add nothing.
  template <class... Names>
  LayerMask mask(Names... names) const {
    LayerMask m = 0;
    ((m |= bit(layer(names))), ...);
    return m;
  }
  static LayerMask bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0; }

 private:
  Layers();
  std::array<std::string, 32> names_;
};

}  // namespace engine
