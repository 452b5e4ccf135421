// The engine core: a frame of many objects, template copies, scene loads.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/event_list.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

using namespace engine;

namespace {

// The empty override of on_update() is still a virtual call the compiler cannot see through from
// the engine, so what the frame benchmark times is the engine's cost of reaching each object.
class Idle : public Component {
  ENGINE_COMPONENT(Idle)
 public:
  int value = 0;
  // The key here has to match the "value" that thousand_objects() writes into each component's
  // JSON.
  void fields(Fields& f) override { f("value", value); }
  void on_update() override {}
};
ENGINE_REGISTER_COMPONENT(Idle);

// Object i is named by its index, stands at x = i and carries an Idle holding i, so entry 7 is
// "O7" at (7, 0, 0) with value 7.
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
  // One untimed step keeps any work done only on the first frame out of the measurement.
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
}
BENCHMARK(FrameOf1000ObjectsWithAnEmptyUpdate)->Unit(benchmark::kMicrosecond);

void CreateAndRemove1000TemplateCopies(benchmark::State& state) {
  Engine e;
  Templates::instance().add(
      "Bench", {{"name", "Animal"},
                {"tag", "Enemy"},
                {"components", {{{"type", "Idle"}}}},
                {"children", {{{"name", "Head"}, {"components", {{{"type", "Idle"}}}}}}}});
  // Each copy is a parent and its "Head" child, each with an Idle, so one iteration makes 2000
  // objects. The template is added once, outside the timing.
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      SceneObject& o = instantiate(e.scene(), TemplateRef{"Bench"}, {0, 0, 0}, identity_rotation());
      e.scene().remove(o);
    }
    // Stepping inside the loop counts whatever the engine leaves until the next frame after a
    // remove.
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
  // Declared before the engine so that it outlives it: the loader lambda holds this JSON by
  // reference, and a reload may need it again.
  const Json scene = thousand_objects();
  Engine e;
  e.load_scene("bench", [&](Scene& s) { load_scene_json(s, scene, "bench"); });
  for (auto _ : state) {
    e.request_reload();
    e.step(1.0 / 60);
  }
}
BENCHMARK(ReloadScene1000Objects)->Unit(benchmark::kMillisecond);

class Hub : public Component {
  ENGINE_COMPONENT(Hub)
 public:
  int health = 0;
  void DeductHealth(int d) { health -= d; }
};

// An event hub's raise with four component subscribers, against the floor of
// four plain std::function calls.
void RaiseAnEventOfFourComponentHandlers(benchmark::State& state) {
  Engine e;
  std::vector<Hub*> hubs;
  EventList<int> event;
  for (int i = 0; i < 4; ++i) {
    hubs.push_back(&e.scene().create_object("H").add_component<Hub>());
    event.add(*hubs.back(), &Hub::DeductHealth);
  }
  for (auto _ : state) event.raise(1);
  // Reading a result afterwards keeps the handlers' subtractions observable.
  benchmark::DoNotOptimize(hubs[0]->health);
}
BENCHMARK(RaiseAnEventOfFourComponentHandlers);

void FloorFourFunctionCalls(benchmark::State& state) {
  Engine e;
  std::vector<std::function<void(int)>> calls;
  Hub* hub = nullptr;
  for (int i = 0; i < 4; ++i) {
    hub = &e.scene().create_object("H").add_component<Hub>();
    // The pointer is captured by value, so each closure keeps its own hub although the variable is
    // reassigned on every pass; by reference, all four would call the last one.
    calls.emplace_back([hub](int d) { hub->DeductHealth(d); });
  }
  for (auto _ : state)
    for (auto& c : calls) c(1);
  benchmark::DoNotOptimize(hub->health);
}
BENCHMARK(FloorFourFunctionCalls);

// Subscribing on enable and unsubscribing on disable, beside three others.
void AddAndRemoveAHandlerBesideThreeOthers(benchmark::State& state) {
  Engine e;
  EventList<int> event;
  std::vector<Hub*> hubs;
  for (int i = 0; i < 4; ++i) hubs.push_back(&e.scene().create_object("H").add_component<Hub>());
  // The fourth hub stays out here. The timed loop adds and removes it, so every iteration starts
  // again from three handlers.
  for (int i = 0; i < 3; ++i) event.add(*hubs[i], &Hub::DeductHealth);
  for (auto _ : state) {
    event.add(*hubs[3], &Hub::DeductHealth);
    event.remove(*hubs[3], &Hub::DeductHealth);
  }
}
BENCHMARK(AddAndRemoveAHandlerBesideThreeOthers);

}  // namespace

// BENCHMARK_MAIN() leaves no place to switch the log echo off before the first benchmark.
int main(int argc, char** argv) {
  Log::instance().set_echo(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
