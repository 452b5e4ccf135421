/*
 * Keeps the points of a line and its age, which grows each update and is set back to zero by
 * show(); fade() turns that age into remaining strength.
 */
#include "platform/render/line_renderer.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void LineRenderer::fields(Fields& f) {
  f("positions", positions)("startWidth", startWidth)("endWidth", endWidth)(
      "startColor", startColor)("endColor", endColor)("useWorldSpace", useWorldSpace)("fadeTime",
                                                                                      fadeTime);
}

void LineRenderer::on_update() { age_ += static_cast<float>(time().delta_time); }

void LineRenderer::show(std::vector<Vec3> points) {
  positions = std::move(points);
  age_ = 0;
}

float LineRenderer::fade() const {
  // Zero means no fading, and returning here also avoids the division. With fadeTime 2 and age 0.5
  // the result is 0.75.
  if (fadeTime <= 0) return 1;
  return std::clamp(1 - age_ / fadeTime, 0.0f, 1.0f);
}

void LineRenderer::set_position(int index, const Vec3& p) {
  if (index < 0) return;
  // Any gap is filled with p as well: setting index 3 on a line of one point makes points 1 to 3
  // all equal p.
  if (static_cast<std::size_t>(index) >= positions.size()) positions.resize(index + 1, p);
  positions[index] = p;
}

std::vector<Vec3> LineRenderer::world_positions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  for (const auto& p : positions) out.push_back(transform().transform_point(p));
  return out;
}

ENGINE_REGISTER_COMPONENT(LineRenderer);

}  // namespace engine
