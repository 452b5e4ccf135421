#pragma once
// The hunting grounds' look, built when the object is created: the terrain mesh
// coloured by height and slope, and trees, rocks and grass in instanced batches,
// split into square chunks so the camera's culling skips most of them.
#include <functional>

#include "platform/core/component.hpp"

namespace engine {

class GeneratedWorld : public Component {
  ENGINE_COMPONENT(GeneratedWorld)
 public:
  float size = 400;      // metres along x and z, centred on the object
  int resolution = 129;  // height samples per side drawn
  int seed = 1;
  float heightScale = 30;
  float featureSize = 120;
  float flatRadius = 25;  // the player's clearing in the middle
  int chunks = 8;         // per side
  int trees = 500;
  int rocks = 150;
  int grass = 4000;
  float grassDistance = 70;

  void fields(Fields& f) override;
  void on_created() override;

  // The ground's height at a world point; the physics terrain supplies the same
  // heights once installed, so what is seen is what is hit.
  using HeightSource = std::function<float(float x, float z)>;
  static void set_height_source(HeightSource source);
  float height_at(float x, float z) const;

 private:
  void build_terrain();
  void build_scatter();
};

}  // namespace engine
