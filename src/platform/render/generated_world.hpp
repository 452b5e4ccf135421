#pragma once
// A landscape's look, dressed over a terrain collider's heights: the ground
// mesh coloured by height and slope on exactly the collider's grid (what is
// seen is what is hit), and the scene's scattered meshes (named in the mesh
// library) in instanced batches, split into square chunks so the camera's
// culling skips most of them.
// Headless, nothing is drawn, so none of it is built; objects listed to stand
// on the ground are placed either way.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

// One kind of mesh strewn over the ground, scattered in list order from one
// seeded sequence.
struct Scatter {
  std::string name;  // of its batches' objects
  std::string mesh;  // in the mesh library
  int count = 0;
  float minScale = 1, maxScale = 1;
  float maxDistance = 0;  // from the camera; 0: always drawn
  float keepOut = 0;      // none this near the terrain's centre
  float maxSlope = 1;     // 1 - normal.y; steeper ground stays bare
  bool detail = false;    // small detail (grass) that lower quality levels thin out
  void fields(Fields& f);
};

class GeneratedWorld : public Component {
  ENGINE_COMPONENT(GeneratedWorld)
 public:
  Ref<TerrainCollider> terrain;  // the ground; unset: the terrain collider on this object
  int seed = 1;                  // of the scattering only; the heights are the terrain's
  int chunks = 8;                // per side
  std::vector<Scatter> scatter;
  float horizon = 500;  // metres of hills drawn beyond the terrain's border; 0: none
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
