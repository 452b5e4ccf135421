#pragma once
// Turns the sun around the world's centre while a hunt is being played, and
// keeps it facing the centre at all times.
#include "platform/core/component.hpp"

namespace game {

class Sun : public engine::Component {
  ENGINE_COMPONENT(Sun)
 public:
  float speed = 2;  // degrees per second

  void fields(engine::Fields& f) override;
  void on_update() override;

  // A hunt is being played; with no game manager, none is.
  static bool hunt_playing();
};

}  // namespace game
