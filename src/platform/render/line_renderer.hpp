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
  // Seconds over which the line fades out after it is shown; 0: it stays.
  float fadeTime = 0;

  void fields(Fields& f) override;
  void on_update() override;
  void set_position(int index, const Vec3& p);
  // Puts the line through these points at full colour and starts its fade.
  void show(std::vector<Vec3> points);
  // What is left of the line's colour: 1 at first, 0 once it has faded out.
  float fade() const;
  bool visible() const { return positions.size() >= 2 && fade() > 0; }
  // The points in world space.
  std::vector<Vec3> world_positions() const;

 private:
  float age_ = 0;
};

}  // namespace engine
