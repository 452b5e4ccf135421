#pragma once
// Base of the widgets a pointer or a finger operates: buttons, sliders,
// drop-downs and touch controls. The interface service routes presses to them.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Selectable : public Component {
 public:
  static constexpr std::string_view kTypeName = "Selectable";
  bool interactable = true;

  // Active, enabled, interactable, and not locked by a canvas group.
  bool is_interactable() const;

  // Pointer callbacks from the interface service (screen pixels, bottom-left origin).
  virtual void on_pointer_down(Vec2 /*position*/) {}
  virtual void on_pointer_drag(Vec2 /*position*/) {}
  // inside: released over this widget (a click), or elsewhere.
  virtual void on_pointer_up(Vec2 /*position*/, bool /*inside*/) {}
};

// A widget whose own interactable flag is off is drawn greyed, with its
// pictures and labels and those of its children, so the player sees that it
// will not answer. (A panel locked by its group while it fades is not greyed.)
inline constexpr Color kGreyedTint{0.78f, 0.78f, 0.78f, 0.5f};
// The tint of what an object draws: white unless it or a parent is greyed.
Color widget_tint(const SceneObject& object);
// The same, from the tint of the parents, for walks down the tree.
Color widget_tint_within(const Color& above, const SceneObject& object);

}  // namespace engine
