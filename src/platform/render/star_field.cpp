/*
 * Generates a repeatable set of star directions on first request and rebuilds it when the count or
 * seed changes.
 */
#include "platform/render/star_field.hpp"

#include <random>

#include "platform/data/fields.hpp"

namespace engine {

void StarField::fields(Fields& f) { f("count", count)("seed", seed); }

const std::vector<Vec4>& StarField::stars() {
  if (built_for_ == count * 7919 + seed) return stars_;
  // Its own generator: the stars must not move the game's random sequence.
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  std::uniform_real_distribution<float> u(-1, 1), b(0.3f, 1);
  stars_.clear();
  while (static_cast<int>(stars_.size()) < count) {
    Vec3 d{u(rng), std::abs(u(rng)), u(rng)};
    const float len = glm::length(d);
    // Keeps only points inside the unit ball, so directions don't crowd towards the cube's
    // corners; very short vectors are dropped before the division.
    if (len < 0.1f || len > 1) continue;
    stars_.emplace_back(d / len, b(rng));
  }
  built_for_ = count * 7919 + seed;
  return stars_;
}

ENGINE_REGISTER_COMPONENT(StarField);

}  // namespace engine
