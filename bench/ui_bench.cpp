// Finding the widget under a press on a full menu: a grid of buttons with a
// picture and a label each, under panels (the shop and level menus are of this size).
// Laying out a group of name labels, as the interface does twice a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

namespace {

void build_menu(engine::Scene& s, int buttons) {
  auto& canvas = s.create_object("Canvas");
  canvas.add_component<engine::Canvas>();
  auto& panel = s.create_object("Panel", &canvas);
  panel.add_component<engine::UiRect>().fill_parent();
  for (int i = 0; i < buttons; ++i) {
    auto& b = s.create_object("Button_" + std::to_string(i), &panel);
    auto& r = b.add_component<engine::UiRect>();
    r.set_anchor_min(engine::Vec2(0));
    r.set_anchor_max(engine::Vec2(0));
    r.set_pivot(engine::Vec2(0));
    r.set_anchored_position({static_cast<float>(i % 16) * 80.f, static_cast<float>(i / 16) * 40.f});
    r.set_size_delta({70, 30});
    b.add_component<engine::Image>();
    b.add_component<engine::Button>();
    s.create_object("Label", &b).add_component<engine::Text>().text = "Level";
  }
}

void BM_WidgetUnderAPress(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Engine e;
  build_menu(e.scene(), static_cast<int>(state.range(0)));
  engine::UiService& ui = engine::ui();
  for (auto _ : state) benchmark::DoNotOptimize(ui.selectable_at({645, 15}));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WidgetUnderAPress)->Arg(16)->Arg(64)->Arg(256)->Complexity();

// A grid of n name labels on a canvas, as the creator's animal list.
engine::LayoutGroup& name_grid(engine::Engine& e, int n) {
  auto& canvas = e.scene().create_object("Canvas");
  canvas.add_component<engine::Canvas>().referenceHeight = 720;
  auto& names = e.scene().create_object("Names", &canvas);
  names.add_component<engine::UiRect>().set_size_delta({600, 400});
  auto& group = names.add_component<engine::LayoutGroup>();
  group.layout = engine::LayoutKind::Grid;
  group.spacing = {4, 4};
  group.cellSize = {90, 24};
  for (int i = 0; i < n; ++i) {
    auto& label = e.scene().create_object("Name", &names);
    label.add_component<engine::UiRect>();
    label.add_component<engine::Text>().text = "Gazelle";
  }
  return group;
}

void BM_LayoutGroupArrange(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Engine e;
  engine::LayoutGroup& group = name_grid(e, static_cast<int>(state.range(0)));
  // A spacing that changes every time: the whole layout each time.
  for (auto _ : state) {
    group.spacing.x = group.spacing.x == 4 ? 5 : 4;
    group.arrange();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutGroupArrange)->Arg(16)->Arg(64)->Arg(256)->Complexity();

// A frame where nothing the layout reads has changed: only the check.
void BM_LayoutGroupUnchangedFrame(benchmark::State& state) {
  engine::Log::instance().set_echo(false);
  engine::Engine e;
  engine::LayoutGroup& group = name_grid(e, static_cast<int>(state.range(0)));
  group.arrange();
  for (auto _ : state) benchmark::DoNotOptimize(group.arrange());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutGroupUnchangedFrame)->Arg(16)->Arg(64)->Arg(256)->Complexity();

}  // namespace

BENCHMARK_MAIN();
