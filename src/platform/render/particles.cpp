/*
 * Emits particles and moves them once per update. While playing, on_update feeds emit from the
 * rate; emit can also be called for a burst at any time, and both stop at maxParticles. Stopping
 * ends only the emission: live particles run out their lifetimes. Colour and size are worked out
 * from a particle's age when asked for.
 */
#include "platform/render/particles.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void ParticleSystem::describe(ClassBuilder& b) {
  b.on("Play", &ParticleSystem::play).on("Stop", &ParticleSystem::stop);
  b.on("Emit",
       [](Component& c, const Arg& a) { static_cast<ParticleSystem&>(c).emit(arg_as<int>(a)); });
}

void ParticleSystem::fields(Fields& f) {
  f("startLifetime", startLifetime)("startSpeed", startSpeed)("startSize", startSize)(
      "endSize", endSize)("startColor", startColor)("endColor", endColor)(
      "gravityModifier", gravityModifier)("emissionRate", emissionRate)("spread", spread)(
      "maxParticles", maxParticles)("playOnAwake", playOnAwake)("looping", looping)("duration",
                                                                                    duration);
}

void ParticleSystem::on_enable() {
  if (playOnAwake) play();
}

// Restarts the duration count, even in the middle of a run; live particles stay.
void ParticleSystem::play() {
  playing_ = true;
  played_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::emit(int count) {
  Random& rng = Random::instance();
  const Vec3 origin = transform().position();
  const Vec3 forward = transform().forward();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // The tiny offset keeps a random vector that exactly cancels forward from handing normalize a
    // zero vector.
    const Vec3 dir =
        glm::normalize(forward + rng.inside_unit_sphere() * (spread * 2) + Vec3(1e-4f));
    particles_.push_back({origin, dir * startSpeed, 0, startLifetime, startSize});
  }
}

void ParticleSystem::on_update() {
  const float dt = static_cast<float>(time().delta_time);
  if (playing_) {
    // Carries the fraction between updates: 60 a second at 0.02 s owes 1.2, so one is emitted and
    // 0.2 kept. Without the carry, 10 a second would emit nothing at that step.
    owed_ += emissionRate * dt;
    const int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    emit(n);
    played_ += dt;
    if (!looping && played_ >= duration) playing_ = false;
  }
  const Vec3 gravity{0, -9.81f * gravityModifier, 0};
  // Particles emitted just above take this step too, and one whose lifetime is already over is
  // erased before the update ends.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleSystem::color_at(const Particle& p) const {
  const float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
  return {startColor.r + (endColor.r - startColor.r) * t,
          startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t,
          startColor.a + (endColor.a - startColor.a) * t};
}

// Starts from the size stored at emission, so changing startSize leaves live particles alone,
// while a new endSize affects them at once.
float ParticleSystem::size_at(const Particle& p) const {
  const float t = std::clamp(p.age / std::max(p.lifetime, 1e-4f), 0.0f, 1.0f);
  return p.size + (endSize - p.size) * t;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem);

}  // namespace engine
