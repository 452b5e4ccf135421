#pragma once
// A particle emitter: muzzle flashes, smoke, impacts, blood. Particles live in
// world space and advance with game time; the renderer draws them as points.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.1f;
  float endSize = 0.3f;  // particles grow to this by the end of their life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;
  float emissionRate = 0;  // particles a second while playing
  float spread = 0.3f;     // 0: straight along forward; 1: any direction
  int maxParticles = 200;
  bool playOnAwake = false;
  bool looping = false;
  float duration = 1;  // seconds of emission when not looping

  static void describe(ClassBuilder& b);
  void fields(Fields& f) override;
  void on_enable() override;
  void on_update() override;

  void play();
  void stop();
  void clear() { particles_.clear(); }
  void emit(int count);
  bool is_playing() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  Color color_at(const Particle& p) const;
  float size_at(const Particle& p) const;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float played_ = 0;
  float owed_ = 0;
};

}  // namespace engine
