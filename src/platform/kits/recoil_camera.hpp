#pragma once
// The camera-rotation component of the first-person rig: "dorecoil" with an
// amount tips the camera up by a kick proportional to it, which settles back.
// It turns its own object about its rest rotation; on the view itself, beside
// the look controller, it hands the kick to that controller instead, so the two
// never fight over the same rotation.
#include "platform/core/component.hpp"
#include "platform/core/kept_component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class LookController;

class RecoilCamera : public Component {
  ENGINE_COMPONENT(RecoilCamera)
 public:
  float degreesPerUnit = 0.3f;
  float maxDegrees = 25;
  float recovery = 5;  // per second

  static void describe(ClassBuilder& b);
  void fields(Fields& f) override;
  void on_start() override;
  void on_late_update() override;

  void dorecoil(float amount);
  float offset() const { return offset_; }

 private:
  Quat rest_{1, 0, 0, 0};
  KeptComponent<LookController> look_;
  float offset_ = 0;
};

}  // namespace engine
