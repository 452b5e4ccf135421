// Scenario steps on the interface, sound and the overlay: clicking a button by
// path goes through the real pointer path, so a hidden or disabled button is
// not clicked.
#include "app/scenario.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/device/ad_service.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/gui.hpp"
#include "platform/ui/text.hpp"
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

// What the last frame drew over the scene, in order: each item's kind, picture
// or text, colour and rectangle [x, y, width, height] (top-left origin, pixels).
// "filter" keeps the items whose content holds it.
void probe_draw_list(const Step& s, ScenarioContext& c) {
  const std::string filter = s.fields.contains("filter") ? text_of(s.fields, "filter") : "";
  Json out = Json::array();
  for (const auto& cmd : engine::gui::draw_list().commands()) {
    if (cmd.content.find(filter) == std::string::npos) continue;
    const engine::GuiRect& r = cmd.rect;
    out.push_back({{"kind", cmd.kind == engine::DrawCommand::Kind::Picture ? "picture" : "label"},
                   {"content", cmd.content},
                   {"color", color_json(cmd.color)},
                   {"rect", Json::array({r.x, r.y, r.width, r.height})}});
  }
  c.emit(s, out);
}

// The interface's labels on screen (enabled, on active objects): each one's
// object path, text and rectangle [x, y, width, height] (bottom-left origin,
// pixels, as clicks use). "filter" keeps the labels whose text holds it.
void probe_labels(const Step& s, ScenarioContext& c) {
  const std::string filter = s.fields.contains("filter") ? text_of(s.fields, "filter") : "";
  Json out = Json::array();
  for (engine::Text* t : c.engine().scene().find_components<engine::Text>()) {
    if (!t->enabled() || t->text.find(filter) == std::string::npos) continue;
    Json item = {{"path", t->object().path()}, {"text", t->text}};
    if (auto* rect = t->object().get_component<engine::UiRect>()) {
      const engine::ScreenRect r = rect->screen_rect();
      item["rect"] = Json::array({r.min.x, r.min.y, r.width(), r.height()});
    }
    out.push_back(std::move(item));
  }
  c.emit(s, out);
}

// The local provider's behaviour from now on: "fail" (with "message"),
// "load_delay" and "show_seconds"; what is not given stays as it was.
void adverts(const Step& s, ScenarioContext&) {
  engine::AdService& ads = engine::ad_service();
  engine::AdProvider p = ads.provider().value_or(engine::AdProvider{});
  if (s.fields.contains("fail")) p.fail_loads = flag_of(s.fields, "fail");
  if (s.fields.contains("message")) p.fail_message = text_of(s.fields, "message");
  for (auto [key, target] :
       {std::pair{"load_delay", &p.load_delay}, std::pair{"show_seconds", &p.show_seconds}}) {
    if (!s.fields.contains(key)) continue;
    const double v = number_of(s.fields, key);
    if (!(v >= 0 && v <= kMaxScenarioSeconds))
      throw ScenarioError(std::string("\"") + key + "\" must be seconds, 0 or more");
    *target = v;
  }
  ads.set_provider(p);
}

engine::FullScreenAd& shown_advert() {
  engine::FullScreenAd* on = engine::ad_service().showing();
  if (!on) throw ScenarioError("no advert is on screen");
  return *on;
}

// The player closes the advert on screen now, before its end.
void advert_close(const Step&, ScenarioContext&) { shown_advert().close(); }

// The player watches the advert on screen to its end.
void advert_watch(const Step&, ScenarioContext& c) {
  engine::FullScreenAd& ad = shown_advert();
  const double limit = c.engine().time().time + ad.seconds_left() + 1;
  while (engine::ad_service().showing() == &ad && c.engine().time().time < limit) c.step_frames(1);
  if (engine::ad_service().showing() == &ad)
    throw ScenarioError("the advert was still on screen past its length");
}

// The full-screen advert on screen: "interstitial", "rewarded" or null.
void probe_advert(const Step& s, ScenarioContext& c) {
  engine::AdService& ads = engine::ad_service();
  const engine::FullScreenAd* on = ads.showing();
  c.emit(s, !on ? Json() : on == &ads.rewarded_video() ? Json("rewarded") : Json("interstitial"));
}

const bool registered = [] {
  scenario_actions()["click"] = click;
  scenario_actions()["adverts"] = adverts;
  scenario_actions()["advert_close"] = advert_close;
  scenario_actions()["advert_watch"] = advert_watch;
  scenario_probes()["advert"] = probe_advert;
  input_actions().insert("click");
  scenario_probes()["sounds"] = probe_sounds;
  scenario_probes()["draw_list"] = probe_draw_list;
  scenario_probes()["labels"] = probe_labels;
  return true;
}();

}  // namespace
}  // namespace app
