#pragma once
// The hunting grounds' look, dressed over a terrain collider's heights: the
// ground mesh coloured by height and slope on exactly the collider's grid (what
// is seen is what is hit), and trees, rocks and grass in instanced batches,
// split into square chunks so the camera's culling skips most of them.
// Headless, nothing is drawn, so none of it is built; objects listed to stand
// on the ground are placed either way.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

class GeneratedWorld : public Component {
  ENGINE_COMPONENT(GeneratedWorld)
 public:
  Ref<TerrainCollider> terrain;  // the ground; unset: the terrain collider on this object
  int seed = 1;                  // of the scattering only; the heights are the terrain's
  int chunks = 8;                // per side
  int trees = 500;
  int rocks = 150;
  int grass = 4000;
  float grassDistance = 70;
  float clearing = 25;         // no trees or rocks this near the terrain's centre
  float maxTreeSlope = 0.35f;  // 1 - normal.y; steeper ground stays bare
  float horizon = 500;         // metres of hills drawn beyond the terrain's border; 0: none
  // Moved up or down at creation so that the y they were written with becomes
  // their height above the ground: spawn points, the player, cameras.
  std::vector<ObjectRef> placeOnGround;

  void fields(Fields& f) override;
  void on_created() override;

  // The ground's world height under a world point; the point's own y when no terrain is found.
  float height_at(const Vec3& world) const;
  // How many objects the look is made of; zero headless.
  int built_parts() const { return built_parts_; }

 private:
  TerrainCollider* ground() const;
  void place_objects();
  void build_terrain(const TerrainCollider& t);
  void build_scatter(const TerrainCollider& t);
  void build_horizon(const TerrainCollider& t);

  int built_parts_ = 0;
};

}  // namespace engine
