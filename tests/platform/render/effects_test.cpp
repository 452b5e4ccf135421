// Particles and tracer lines as the frame list records them.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_list.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/particles.hpp"

namespace engine {
namespace {

// Members initialise in order, so the engine exists before the scene reference and the camera.
// Without that camera `collect_frame` would have no `views[0]` to read.
struct EffectsTest : ::testing::Test {
  Engine e;
  Scene& s = e.scene();
  Camera& cam = s.create_object("Cam").add_component<Camera>();
  ParticleSystem& emitter_at(const Vec3& p) {
    auto& o = s.create_object("Puff");
    o.transform().set_position(p);
    return o.add_component<ParticleSystem>();
  }
  // Sixtieths of a second, so `run(30)` is half a second of play.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.step(1.0 / 60);
  }
};

TEST_F(EffectsTest, ABurstGrowsAndFadesOverItsLifeThenLeavesTheFrame) {
  auto& ps = emitter_at({0, 0, 10});
  ps.startLifetime = 1;
  ps.startSize = 0.1f;
  ps.endSize = 0.5f;
  ps.startColor = {1, 0.5f, 0, 1};
  ps.endColor = {1, 0.5f, 0, 0};
  ps.emit(5);
  EXPECT_EQ(collect_frame(s).views[0].particle_count, 5);
  run(30);
  ASSERT_EQ(ps.particles().size(), 5u);
  const Particle& p = ps.particles()[0];
  // Thirty steps are half of the one-second life: size 0.1 + 0.4 * 0.5 = 0.3, alpha halfway from 1
  // to 0. The tolerance leaves room for one step, which moves alpha by about 0.017.
  EXPECT_NEAR(ps.size_at(p), 0.3f, 0.02f);
  EXPECT_NEAR(ps.color_at(p).a, 0.5f, 0.02f);
  EXPECT_GT(glm::length(p.position - Vec3(0, 0, 10)), 0.3f);  // flew at its speed
  // 61 steps in total, one past the full second, so rounding in the summed steps can't leave a
  // particle alive.
  run(31);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_TRUE(collect_frame(s).views[0].particles.empty());
}

TEST_F(EffectsTest, AnEmitterNeverHoldsMoreThanItsCapAndTheScreenNeverMoreThanItsOwn) {
  auto& one = emitter_at({0, 0, 10});
  one.maxParticles = 300;
  one.emit(1000);
  EXPECT_EQ(one.particles().size(), 300u);
  auto& two = emitter_at({0, 0, 12});
  two.maxParticles = 300;
  two.emit(300);
  // Copied out, because the frame list is a temporary and a reference into it would dangle after
  // this line.
  const CameraView v = collect_frame(s).views[0];
  EXPECT_LE(v.particle_count, kMaxParticlesOnScreen);
  EXPECT_EQ(v.particles.size(), 1u);
}

TEST_F(EffectsTest, ATracerFadesOutAndIsNoLongerDrawn) {
  auto& line = s.create_object("Tracer").add_component<LineRenderer>();
  line.fadeTime = 0.5f;
  line.show({{0, 0, 2}, {0, 0, 50}});
  EXPECT_EQ(line.fade(), 1);
  EXPECT_EQ(collect_frame(s).views[0].lines.size(), 1u);
  // A quarter second of a half-second fade leaves 0.5; the 16 further steps make 31, just past the
  // 30 that end it.
  run(15);
  EXPECT_NEAR(line.fade(), 0.5f, 0.05f);
  run(16);
  EXPECT_EQ(line.fade(), 0);
  EXPECT_TRUE(collect_frame(s).views[0].lines.empty());
  line.show({{0, 0, 2}, {0, 0, 30}});  // shown again at full colour
  EXPECT_EQ(collect_frame(s).views[0].lines.size(), 1u);
}

TEST_F(EffectsTest, ALineWithoutAFadeStays) {
  auto& line = s.create_object("Laser").add_component<LineRenderer>();
  // The points are set directly, without `show` or a fade time, and two seconds later the line
  // must still be listed.
  line.positions = {{0, 0, 2}, {0, 0, 50}};
  run(120);
  EXPECT_EQ(collect_frame(s).views[0].lines.size(), 1u);
}

}  // namespace
}  // namespace engine
