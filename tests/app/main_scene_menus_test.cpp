// The main scene's menus as a player reads them: every label stands out from
// what lies behind it, whatever the world shows through a see-through panel,
// and the shop's state labels in each of their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/shop_colors.hpp"
#include "economy/sniper_shop.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

using namespace engine;

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(const Color& c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float contrast(const Color& a, const Color& b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color over(const Color& top, const Color& under) {
  auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

// The images behind a label, outermost first.
std::vector<Color> backgrounds(const SceneObject& label) {
  std::vector<Color> out;
  for (const SceneObject* o = label.parent(); o; o = o->parent())
    if (const auto* i = o->get_component<Image>(); i && i->enabled() && i->color.a > 0)
      out.insert(out.begin(), i->color);
  return out;
}

// The weakest contrast over a world that may be black or white behind the panels.
float worst_contrast(const Color& text, const std::vector<Color>& behind) {
  float worst = 1e9f;
  for (Color world : {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}}) {
    for (const Color& c : behind) world = over(c, world);
    worst = std::min(worst, contrast(text, world));
  }
  return worst;
}

// The colours the shop writes into a panel's label, or none for other labels.
std::vector<Color> shop_state_colours(const SceneObject& o) {
  using namespace game::shop_colors;
  const SceneObject* panel =
      o.name() == "Purchase" && o.parent() ? o.parent()->parent() : o.parent();
  if (!panel || !panel->parent() || !panel->parent()->get_component<game::SniperShop>()) return {};
  if (o.name() == "Purchase") return {kRed, kYellow, kGreen};
  if (o.name() == "Status" && panel->name() != "_Earn_Create_Panel") return {kYellow, kGreen};
  return {};
}

TEST(MainSceneMenus, EveryLabelMeetsFourAndAHalfToOneAgainstWhatLiesBehindIt) {
  Engine e{{.headless = true}};
  Log::instance().set_echo(false);
  Templates::instance().set_folder(SH_SOURCE_DIR "/assets/templates");
  load_scene_file(e.scene(), SH_SOURCE_DIR "/assets/scenes/main.json");
  bool saw_shop_states = false;
  for (const auto& o : e.scene().objects()) {
    const auto* text = o->get_component<Text>();
    if (!text) continue;
    const std::vector<Color> behind = backgrounds(*o);
    if (behind.empty()) continue;  // drawn straight over the world
    std::vector<Color> colours = shop_state_colours(*o);
    saw_shop_states |= !colours.empty();
    if (colours.empty()) colours = {text->color};
    for (const Color& c : colours)
      EXPECT_GE(worst_contrast(c, behind), 4.5f)
          << o->path() << " in (" << c.r << ", " << c.g << ", " << c.b << ")";
  }
  EXPECT_TRUE(saw_shop_states);
}

}  // namespace
