#pragma once
// The interface service: each input stage it takes the frame's pointer and touch
// presses, finds the topmost widget under each and delivers press, drag and
// release, so a button's action runs before any update of the frame.
#include <map>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

class Dropdown;
class LayoutGroup;

class UiService : public Service {
 public:
  static constexpr int kOrder = -90;  // right after the input service
  UiService();
  int order() const override { return kOrder; }
  void on_input() override;
  void on_render() override;

  // The topmost object under a screen point that takes presses (a raycast target
  // whose canvas groups block raycasts), or null.
  SceneObject* hit(Vec2 position) const;
  // The widget that would take a press there: the topmost target's nearest
  // selectable, itself or a parent. A locked widget still swallows the press.
  Selectable* selectable_at(Vec2 position) const;

  // Whether a press there is the interface's: it lands on a shown raycast
  // target (a button, a panel's picture, an on-screen control), closes an open
  // list, or meets the cover. Such a press of the mouse is taken from the
  // virtual buttons (Input::take_mouse_press), so it never fires.
  bool takes_press_at(Vec2 position) const;

  // While covered (a full-screen advert over the interface) no press reaches a
  // widget, and presses already begun are let go outside every widget.
  void set_covered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }

  // Layout groups, laid out before presses are routed and before drawing.
  void add_layout(LayoutGroup& group);
  void remove_layout(LayoutGroup& group);
  void arrange_layouts();

  // Presses in code, as a pointer would (tests, scenarios). A press down says
  // whether the interface took it.
  bool pointer_down(int pointer, Vec2 position);
  void pointer_drag(int pointer, Vec2 position);
  void pointer_up(int pointer, Vec2 position);

 private:
  static constexpr int kMousePointer = -1;
  struct Press {
    Ref<Component> target;
    Vec2 position{0};
  };
  bool press_open_dropdown(Vec2 position);
  bool any_dropdown_open() const;
  std::map<int, Press> presses_;
  std::vector<Ref<LayoutGroup>> layouts_;
  bool covered_ = false;
};

// Short form; created on first use.
UiService& ui();

}  // namespace engine
