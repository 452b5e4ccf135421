#include "platform/render/sky_state.hpp"

#include <algorithm>

#include "platform/render/frame_list.hpp"
#include "platform/render/light.hpp"

namespace engine {

namespace {
Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
constexpr Vec3 kNightZenith{0.01f, 0.015f, 0.05f};
constexpr Vec3 kNightHorizon{0.04f, 0.05f, 0.09f};
constexpr Vec3 kDusk{0.95f, 0.45f, 0.2f};
constexpr float kNightFogLight = 0.35f;
constexpr Vec3 kNightGlow{0.15f, 0.18f, 0.27f};
}  // namespace

SkyState sky_for(const FrameList& f) {
  SkyState s;
  const RenderSettings& rs = f.settings;
  float intensity = 1;
  if (f.sun) {
    s.sun_direction = -glm::normalize(f.sun->direction());
    intensity = f.sun->intensity;
    s.sun_color = rgb(f.sun->color) * intensity;
  } else {
    s.sun_direction = glm::normalize(s.sun_direction);
  }
  const float elevation = s.sun_direction.y;
  // Light fades as the sun sets, and with the sun's own intensity (the day-night clock's).
  s.daylight = glm::smoothstep(-0.12f, 0.25f, elevation) * std::clamp(intensity, 0.0f, 1.0f);
  if (elevation < 0) s.sun_color *= std::max(0.0f, 1 + elevation * 8);
  // Night keeps a cool glow from the sky, dark but enough to see the ground by.
  s.ambient = glm::mix(kNightGlow, rgb(rs.ambientLight), s.daylight);
  s.zenith = glm::mix(kNightZenith, rgb(rs.skyZenith), s.daylight);
  s.horizon = glm::mix(kNightHorizon, rgb(rs.skyHorizon), s.daylight);
  const float dusk =
      std::clamp(1 - std::abs(elevation) * 4, 0.0f, 1.0f) * std::clamp(intensity, 0.0f, 1.0f);
  s.horizon = glm::mix(s.horizon, kDusk, dusk * 0.6f);
  // Fog scatters the light there is; a night fog left at its day colour would glow.
  s.fog_color = glm::mix(rgb(rs.fogColor) * (kNightFogLight + (1 - kNightFogLight) * s.daylight),
                         kDusk * 0.8f, dusk * 0.35f);
  if (rs.fog) s.horizon = glm::mix(s.horizon, s.fog_color, 0.7f);
  s.ground = s.horizon * 0.6f;
  s.sun_glow = elevation > -0.1f
                   ? glm::mix(Vec3(1, 0.9f, 0.7f), kDusk, dusk) * std::min(intensity, 1.0f)
                   : Vec3(0);
  s.star_visibility = 1 - glm::smoothstep(0.0f, 0.35f, s.daylight);
  return s;
}

}  // namespace engine
