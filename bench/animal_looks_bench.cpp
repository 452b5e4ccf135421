// The animals' looks and gaits: each template's triangles at every detail (the
// counters; the time is building its meshes), and the frame cost of fifty
// walking animals with their gaits against the same animals without.
#include <benchmark/benchmark.h>

#include <string>

#include "levels/pools/animal_names.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/gait.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/templates.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_AnimalLookTriangles(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::Engine e;
  const std::string name(game::animals::kAll[static_cast<std::size_t>(state.range(0))]);
  engine::SceneObject& a = engine::instantiate(e.scene(), engine::TemplateRef{name});
  const auto looks = a.get_components_in_children<engine::ModelRenderer>();
  long counts[3] = {0, 0, 0};
  for (auto _ : state) {
    for (const engine::Detail d :
         {engine::Detail::Full, engine::Detail::Medium, engine::Detail::Coarse}) {
      long n = 0;
      for (auto* look : looks) n += engine::build_model_mesh(look->parts, d)->triangle_count();
      counts[static_cast<int>(d)] = n;
    }
  }
  state.SetLabel(name);
  state.counters["full"] = double(counts[0]);
  state.counters["medium"] = double(counts[2]);
  state.counters["coarse"] = double(counts[1]);
  state.counters["models"] = double(looks.size());
}
BENCHMARK(BM_AnimalLookTriangles)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);

// Fifty animals of every kind carried along by hand (no navigation mesh), their
// controllers off: the frame with the gaits (1) and without (0).
void BM_FiftyWalkingAnimals(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::Engine e;
  std::vector<engine::SceneObject*> animals;
  for (int i = 0; i < 50; ++i) {
    const std::string name(game::animals::kAll[static_cast<std::size_t>(i) % 16]);
    engine::SceneObject& a = engine::instantiate(e.scene(), engine::TemplateRef{name},
                                                 {i * 4.0f, 0, 0}, engine::identity_rotation());
    if (auto* anim = a.get_component<engine::Animator>()) anim->set_bool("Walk", true);
    if (state.range(0) == 0)
      if (auto* g = a.get_component<engine::Gait>()) g->set_enabled(false);
    animals.push_back(&a);
  }
  for (auto _ : state) {
    for (auto* a : animals)
      a->transform().set_position(a->transform().position() + engine::Vec3(0, 0, 0.5f * kFrame));
    e.step(kFrame);
  }
}
BENCHMARK(BM_FiftyWalkingAnimals)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
