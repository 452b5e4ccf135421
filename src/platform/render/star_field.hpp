#pragma once
// The night sky's stars: fixed directions on the sky, shown while the object is active.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class StarField : public Component {
  ENGINE_COMPONENT(StarField)
 public:
  int count = 600;
  int seed = 7;

  void fields(Fields& f) override;
  // Unit directions above the horizon, the same for a seed every run; w is brightness.
  const std::vector<Vec4>& stars();

 private:
  std::vector<Vec4> stars_;
  int built_for_ = -1;
};

}  // namespace engine
