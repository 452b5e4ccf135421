// Scenario steps on the interface, sound and the overlay: clicking a button by
// path goes through the real pointer path, so a hidden or disabled button is
// not clicked.
#include "app/scenario.hpp"
#include "platform/audio/audio.hpp"
#include "platform/device/ad_service.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/ui_rect.hpp"

namespace app {
namespace {

Json color_json(const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// Moves the pointer to the middle of the object's rectangle and clicks there.
void click(const Step& s, ScenarioContext& c) {
  engine::SceneObject& o = c.object(s.fields);
  auto* rect = o.get_component<engine::UiRect>();
  if (!rect) throw ScenarioError("'" + o.path() + "' has no interface rectangle");
  const engine::Vec2 at = rect->screen_rect().center();
  engine::input().script().move_pointer(at);
  engine::input().script().click(at);
}

void probe_sounds(const Step& s, ScenarioContext& c) {
  Json out = Json::array();
  if (auto* rec = engine::audio().recorder())
    for (const auto& p : rec->take_played()) out.push_back(p.clip);
  c.emit(s, out);
}

void probe_draw_list(const Step& s, ScenarioContext& c) {
  Json out = Json::array();
  for (const auto& cmd : engine::gui::draw_list().commands())
    out.push_back({{"kind", cmd.kind == engine::DrawCommand::Kind::Picture ? "picture" : "label"},
                   {"content", cmd.content},
                   {"color", color_json(cmd.color)}});
  c.emit(s, out);
}

// The full-screen advert on screen: "interstitial", "rewarded" or null.
void probe_advert(const Step& s, ScenarioContext& c) {
  engine::AdService& ads = engine::ad_service();
  const engine::FullScreenAd* on = ads.showing();
  c.emit(s, !on ? Json() : on == &ads.rewarded_video() ? Json("rewarded") : Json("interstitial"));
}

const bool registered = [] {
  scenario_actions()["click"] = click;
  scenario_probes()["advert"] = probe_advert;
  input_actions().insert("click");
  scenario_probes()["sounds"] = probe_sounds;
  scenario_probes()["draw_list"] = probe_draw_list;
  return true;
}();

}  // namespace
}  // namespace app
