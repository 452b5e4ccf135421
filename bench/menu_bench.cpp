// The menus of the main scene: a frame in the main menu, where the panel
// dispatch asks for the main menu's panels every frame, and finding the widget under the
// pointer over the laid-out panels.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

void load_main(engine::Engine& e) {
  engine::Log::instance().set_echo(false);
  engine::Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  engine::load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
  for (int i = 0; i < 120; ++i) e.step(kFrame);  // past the first dispatch and advert loads
}

void BM_MainMenuFrame(benchmark::State& state) {
  engine::Engine e;
  load_main(e);
  for (auto _ : state) e.step(kFrame);
  state.counters["routines"] = static_cast<double>(e.scene().scheduler().routine_count());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_WidgetUnderThePointerOverTheMainMenu(benchmark::State& state) {
  engine::Engine e;
  load_main(e);
  const auto* play = e.scene().find("GameController/MainMenu/PlayButton");
  const engine::Vec2 at = play->get_component<engine::UiRect>()->screen_rect().center();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ui().selectable_at(at));
  if (!engine::ui().selectable_at(at)) state.SkipWithError("Play is not under the pointer");
}
BENCHMARK(BM_WidgetUnderThePointerOverTheMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
