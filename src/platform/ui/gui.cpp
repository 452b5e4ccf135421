/*
 * Records pictures and labels in the current engine's DrawList. Each command copies the colour and
 * style of the moment, so later changes leave it alone; both outlast the clearing of the commands.
 */
#include "platform/ui/gui.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace engine::gui {

DrawList& draw_list() { return Engine::current().service<DrawList>(); }
Color& color() { return draw_list().color; }
void set_color(const Color& c) { draw_list().color = c; }
GuiStyle& label_style() { return draw_list().label_style; }

Vec2 screen_to_gui_point(Vec2 p) { return {p.x, static_cast<float>(screen().height) - p.y}; }
// The flip is its own inverse: on a 720 high screen, y 100 becomes 620 and 620 becomes 100.
Vec2 gui_to_screen_point(Vec2 p) { return screen_to_gui_point(p); }

void draw_texture(const GuiRect& rect, const std::string& picture) {
  DrawList& d = draw_list();
  d.add({DrawCommand::Kind::Picture, rect, picture, d.color, {}});
}

void label(const GuiRect& rect, const std::string& text) { label(rect, text, label_style()); }

void label(const GuiRect& rect, const std::string& text, const GuiStyle& style) {
  DrawList& d = draw_list();
  d.add({DrawCommand::Kind::Label, rect, text, d.color, style});
}

}  // namespace engine::gui
