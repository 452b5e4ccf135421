#pragma once
// A line through points (tracers, aim lines), drawn as a flat ribbon facing the camera.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class LineRenderer : public Component {
  ENGINE_COMPONENT(LineRenderer)
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;  // otherwise the points are in the object's own space

  void fields(Fields& f) override;
  void set_position(int index, const Vec3& p);
  // The points in world space.
  std::vector<Vec3> world_positions() const;
};

}  // namespace engine
