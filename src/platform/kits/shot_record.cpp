#include "platform/kits/shot_record.hpp"

namespace engine {

void ShotRecord::begin(const Vec3& from, const Vec3& direction) {
  muzzle = end = from;
  const float n = glm::length(direction);
  aim = n > 1e-6f ? direction / n : kForward;
  path_.clear();
  path_.reserve(64);
  stride_ = 1;
  since_kept_ = 0;
  push(from);
}

void ShotRecord::add_point(const Vec3& p) {
  if (++since_kept_ < stride_) return;
  since_kept_ = 0;
  push(p);
}

void ShotRecord::finish(const Vec3& at, float seconds) {
  end = at;
  time_of_flight = seconds;
  if (path_.empty() || path_.back() != at) push(at);
}

void ShotRecord::push(const Vec3& p) {
  if (path_.size() >= kMaxPathPoints) {
    // Keep the muzzle and every second point after it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < path_.size(); i += 2) path_[kept++] = path_[i];
    path_.resize(kept);
    stride_ *= 2;
  }
  path_.push_back(p);
}

ShotFigures ShotRecord::figures() const {
  ShotFigures f;
  const Vec3 out = end - muzzle;
  f.distance = glm::length(out);
  f.time_of_flight = time_of_flight;
  f.aim_point = muzzle + aim * glm::dot(out, aim);
  // Sideways and up as the shooter saw them; a shot straight up or down has
  // no sideways of its own, so the world's is taken.
  Vec3 right = glm::cross(kUp, aim);
  right = glm::length(right) > 1e-4f ? glm::normalize(right) : kRight;
  const Vec3 up = glm::cross(aim, right);
  const Vec3 off = end - f.aim_point;
  f.drop_cm = -glm::dot(off, up) * 100;
  f.drift_cm = glm::dot(off, right) * 100;
  return f;
}

}  // namespace engine
