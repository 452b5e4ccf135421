#pragma once
// One seeded generator, so a seed gives the same hunt every time.
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/math.hpp"

namespace engine {

class Random {
 public:
  static Random& instance();

  void seed(std::uint64_t seed);
  std::uint64_t current_seed() const { return seed_; }

  // An empty or reversed range gives its minimum and leaves the generator where
  // it was, so a replay draws the same numbers after it.
  int range(int min_inclusive, int max_exclusive);
  float range(float min_inclusive, float max_inclusive);
  float value() { return range(0.0f, 1.0f); }
  Vec3 inside_unit_sphere();
  Vec2 inside_unit_circle();
  Quat rotation();
  // The generator's whole state as text, so a replay can check it is in step.
  std::string state() const;
  // Where the generator is, to go back to: a view that stops the game for a
  // while must not move the game's draws on.
  struct Saved {
    std::mt19937_64 engine;
  };
  Saved save() const { return {engine_}; }
  void restore(const Saved& saved) { engine_ = saved.engine; }

 private:
  std::mt19937_64 engine_{1};
  std::uint64_t seed_ = 1;
};

}  // namespace engine
