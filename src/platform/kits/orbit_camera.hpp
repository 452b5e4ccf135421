#pragma once
// The third-person kit's orbit camera: keeps its object at a distance from a
// follow target, at a yaw and pitch around a pivot above it, looking at the
// pivot. A slow turn of the yaw lets it circle the target.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {

class OrbitCamera : public Component {
  ENGINE_COMPONENT(OrbitCamera)
 public:
  ObjectRef target;
  Vec3 pivotOffset{0, 1.5f, 0};
  float distance = 4;
  float yaw = 0;         // degrees about the world's up axis; 0 looks along +Z
  float pitch = 25;      // degrees, positive looks down on the target
  float orbitSpeed = 0;  // degrees of yaw a second

  // The follow target; the camera is placed at once, not a frame later.
  void SetTarget(SceneObject* object);

  void fields(Fields& f) override;
  void on_late_update() override;

 private:
  void place();
};

}  // namespace engine
