// The engine core: a frame of many objects, template copies, scene loads.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;

namespace {

class Idle : public Component {
  ENGINE_COMPONENT(Idle)
 public:
  int value = 0;
  void fields(Fields& f) override { f("value", value); }
  void on_update() override {}
};
ENGINE_REGISTER_COMPONENT(Idle);

Json thousand_objects() {
  Json objects = Json::array();
  for (int i = 0; i < 1000; ++i)
    objects.push_back({{"name", "O" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"components", {{{"type", "Idle"}, {"value", i}}}}});
  return {{"objects", objects}};
}

void FrameOf1000ObjectsWithAnEmptyUpdate(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 1000; ++i) e.scene().create_object("O").add_component<Idle>();
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
}
BENCHMARK(FrameOf1000ObjectsWithAnEmptyUpdate)->Unit(benchmark::kMicrosecond);

void CreateAndRemove1000TemplateCopies(benchmark::State& state) {
  Engine e;
  Templates::instance().add("Bench", {{"name", "Animal"},
                                      {"tag", "Enemy"},
                                      {"components", {{{"type", "Idle"}}}},
                                      {"children", {{{"name", "Head"}, {"components", {{{"type", "Idle"}}}}}}}});
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      SceneObject& o = instantiate(e.scene(), TemplateRef{"Bench"}, {0, 0, 0}, identity_rotation());
      e.scene().remove(o);
    }
    e.step(1.0 / 60);
  }
}
BENCHMARK(CreateAndRemove1000TemplateCopies)->Unit(benchmark::kMillisecond);

void LoadScene1000Objects(benchmark::State& state) {
  const Json scene = thousand_objects();
  Engine e;
  for (auto _ : state) e.load_scene("bench", [&](Scene& s) { load_scene_json(s, scene, "bench"); });
}
BENCHMARK(LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void ReloadScene1000Objects(benchmark::State& state) {
  const Json scene = thousand_objects();
  Engine e;
  e.load_scene("bench", [&](Scene& s) { load_scene_json(s, scene, "bench"); });
  for (auto _ : state) {
    e.request_reload();
    e.step(1.0 / 60);
  }
}
BENCHMARK(ReloadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Log::instance().set_echo(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
