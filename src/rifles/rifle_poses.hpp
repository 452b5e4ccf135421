#pragma once
// The rifle's clips made visible: the model kicks back on a shot, the bolt is
// pulled and pushed home, the magazine drops out and comes back in a reload,
// and the rifle rises when drawn and sinks when put away. Each pose follows
// its clip's time and weight on the clip player of this object.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class Animation;
}  // namespace engine

namespace game {

class RiflePoses : public engine::Component {
  ENGINE_COMPONENT(RiflePoses)
 public:
  engine::ObjectRef model;     // moved as a whole, below the rifle's sway
  engine::ObjectRef bolt;      // slides back along the rifle
  engine::ObjectRef magazine;  // drops out of the rifle
  float recoilDistance = 0.07f, recoilDegrees = 7;
  float boltTravel = 0.08f;
  float magazineDrop = 0.18f;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_late_update() override;

  // A pose's share at a clip's normalised time t, all in [0, 1].
  static float recoil_at(double t);
  static float bolt_back_at(double t);
  static float magazine_out_at(double t);

 private:
  float weight_of(const engine::Animation& clips, const char* name, double* t) const;
  engine::Vec3 bolt_rest_{0}, magazine_rest_{0};
};

}  // namespace game
