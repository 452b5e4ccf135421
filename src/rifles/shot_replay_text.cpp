/*
 * Turns a shot's record into the lines on the replay's panel. struck_label names what was struck,
 * and shot_replay_text sets that name above the figures, one to a line.
 */
#include "rifles/shot_replay_text.hpp"

#include <cmath>
#include <cstdio>

#include "rifles/hit_zones.hpp"

namespace game {
namespace {

// The pattern must take exactly one double. Text past 63 characters is cut off, not overrun.
std::string format(const char* pattern, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}

// Half a millimetre either way reads as none, and never as "-0.0".
std::string sideways(float cm) {
  if (std::fabs(cm) < 0.05f) return "0.0 cm";
  return format("%.1f cm", std::fabs(cm)) + (cm > 0 ? " right" : " left");
}

}  // namespace

std::string struck_label(const engine::ShotRecord& shot) {
  if (!shot.hit) return "Missed";
  if (shot.zone == Hit_Head::kTypeName) return "Head";
  if (shot.zone == Hit_Body::kTypeName) return "Body";
  if (shot.zone == Hit_Bird::kTypeName) return "Bird";
  return shot.struck;
}

std::string shot_replay_text(const engine::ShotRecord& shot) {
  const engine::ShotFigures f = shot.figures();
  std::string struck = struck_label(shot);
  // Only a hit with a zone names its target: a head hit on "Deer" reads "Hit: Head of Deer".
  if (shot.hit && !shot.zone.empty() && !shot.target.empty()) struck += " of " + shot.target;
  // A drop of -0.04 becomes plain zero here, or it would print as "-0.0".
  const float drop = std::fabs(f.drop_cm) < 0.05f ? 0.0f : f.drop_cm;
  return (shot.hit ? "Hit: " : "") + struck + "\n" + format("Distance: %.1f m", f.distance) + "\n" +
         format("Drop: %.1f cm", drop) + "\nWind drift: " + sideways(f.drift_cm) + "\n" +
         format("Time of flight: %.3f s", f.time_of_flight);
}

}  // namespace game
