#pragma once
// What the bullet kit keeps of one shot for the shot replay: where it left the
// muzzle and which way it pointed, the path it flew, how long it flew, and
// where and what it struck. Drop and drift are measured from the straight line
// the bullet pointed along, as far out as the flight ended.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

struct ShotFigures {
  float distance = 0;        // metres, muzzle to the end of the flight
  float drop_cm = 0;         // below the aim line; negative above it
  float drift_cm = 0;        // right of the aim line; negative left of it
  float time_of_flight = 0;  // seconds
  Vec3 aim_point{0};         // where the aim line is at that distance
};

class ShotRecord {
 public:
  // A few hundred points at most: a long flight keeps every second one, then
  // every fourth, and so on.
  static constexpr std::size_t kMaxPathPoints = 256;

  Vec3 muzzle{0};
  Vec3 aim{0, 0, 1};  // unit direction at the shot: where the crosshair pointed
  Vec3 end{0};
  bool hit = false;    // false: the flight ran out before it struck anything
  std::string struck;  // the name of the object whose collider was hit
  std::string zone;    // the hit receiver's class on it, if any
  std::string target;  // the object that receiver belongs to, if any
  float time_of_flight = 0;

  void begin(const Vec3& from, const Vec3& direction);
  // Each flight step's end; thinned once the path is full.
  void add_point(const Vec3& p);
  // The last point, always kept.
  void finish(const Vec3& at, float seconds);

  const std::vector<Vec3>& path() const { return path_; }
  ShotFigures figures() const;

 private:
  void push(const Vec3& p);

  std::vector<Vec3> path_;
  std::size_t stride_ = 1, since_kept_ = 0;
};

}  // namespace engine
