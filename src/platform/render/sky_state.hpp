#pragma once
// The sky and the light of the moment, from the sun and the scene's settings:
// day blue with a glow round the sun, a warm horizon at dusk, dark with stars at night.
#include "platform/core/math.hpp"

namespace engine {

struct FrameList;

struct SkyState {
  Vec3 sun_direction{0.3f, 0.8f, 0.2f};  // towards the sun
  Vec3 sun_color{1};
  Vec3 ambient{0.35f};
  Vec3 zenith{0}, horizon{0}, ground{0};
  Vec3 sun_glow{0};
  // The fog as lit by the sky: the scene's fog colour, dimmer as the light
  // goes and warmer while the sun is low.
  Vec3 fog_color{0.5f};
  float daylight = 1;         // 0 night .. 1 full day
  float star_visibility = 0;  // 0 .. 1
};

SkyState sky_for(const FrameList& frame);

}  // namespace engine
