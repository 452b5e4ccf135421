#pragma once
// The immediate-mode overlay: components draw pictures and labels in their
// on_overlay callbacks. Rectangles here have their origin at the top left. The
// calls are recorded into a draw list, cleared at the start of each overlay
// pass, that the renderer draws and tests read.
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/service.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left origin, pixels
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

struct GuiStyle {
  int fontSize = 14;
  Color textColor{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct DrawCommand {
  enum class Kind { Picture, Label };
  Kind kind = Kind::Picture;
  GuiRect rect;
  std::string content;  // picture name or label text
  Color color;          // the drawing colour at the call
  GuiStyle style;       // labels
};

class DrawList : public Service {
 public:
  void on_overlay_begin() override { commands_.clear(); }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  void add(DrawCommand c) { commands_.push_back(std::move(c)); }
  void clear() { commands_.clear(); }

  Color color{1, 1, 1, 1};
  GuiStyle label_style;

 private:
  std::vector<DrawCommand> commands_;
};

namespace gui {
DrawList& draw_list();
// The drawing colour multiplies every picture and label drawn after it is set.
Color& color();
void set_color(const Color& c);
// The label style the overlay uses when none is passed.
GuiStyle& label_style();
// Between screen points (bottom-left origin: the pointer, the cameras) and the
// overlay's top-left points, on the current screen.
Vec2 screen_to_gui_point(Vec2 screen_point);
Vec2 gui_to_screen_point(Vec2 gui_point);
void draw_texture(const GuiRect& rect, const std::string& picture);
void label(const GuiRect& rect, const std::string& text);
void label(const GuiRect& rect, const std::string& text, const GuiStyle& style);
}  // namespace gui

}  // namespace engine
