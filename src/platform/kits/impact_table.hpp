#pragma once
// Which impact effect a shot leaves on a surface, chosen by the hit object's tag
// ("Concrete", "Wood", "Blood", "Water", "Metal", ...), with a default for the rest.
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class SceneObject;

struct SurfaceImpact {
  std::string tag;
  TemplateRef effect;
  void fields(Fields& f);
};

struct ImpactTable {
  std::vector<SurfaceImpact> impacts;
  TemplateRef defaultImpact;
  float lifetime = 3;
  void fields(Fields& f);

  const TemplateRef& effect_for(std::string_view tag) const;
  // Places the effect for the hit object's surface at the point, facing out along the normal.
  SceneObject* place(SceneObject& hit, const Vec3& point, const Vec3& normal) const;
};

}  // namespace engine
