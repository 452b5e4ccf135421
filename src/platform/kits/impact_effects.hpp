#pragma once
// The impact-effect library: one component, on the object tagged
// "Bullet_Impacts_Control", that places the effect (particles, a puff or a
// decal) for a surface material id at a point, facing out along the normal.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class Scene;
class SceneObject;

struct MaterialImpact {
  int materialId = 0;
  TemplateRef effect;
  void fields(Fields& f);
};

class ImpactEffects : public Component {
  ENGINE_COMPONENT(ImpactEffects)
 public:
  static constexpr const char* kTag = "Bullet_Impacts_Control";

  std::vector<MaterialImpact> effects;
  TemplateRef defaultEffect;  // for a material id the list does not hold
  float lifetime = 3;
  bool attachToHit = true;  // the effect moves with what was hit (an animal running on)

  void fields(Fields& f) override;
  const TemplateRef& effect_for(int material_id) const;
  SceneObject* impact(SceneObject* hit, const Vec3& point, const Vec3& normal, int material_id);

  // The scene's library, or nothing: without one a warning is logged once per scene.
  static ImpactEffects* find(Scene& scene);
};

}  // namespace engine
