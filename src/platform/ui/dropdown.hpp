#pragma once
// A drop-down: a list of option texts, the chosen index, and a caption label
// showing the chosen text. A press opens the list below it; a press on an
// entry chooses it and closes the list.
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/ui/screen_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_action.hpp"

namespace engine {

class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown)

 public:
  UiEvent onValueChanged;
  Ref<Text> captionText;
  // The open list: its rows, the chosen one, and their text (at the caption's size).
  Color itemColor{0.93f, 0.9f, 0.82f, 1};
  Color chosenColor{0.86f, 0.58f, 0.18f, 1};
  Color itemTextColor{0.08f, 0.06f, 0.03f, 1};

  void fields(Fields& f) override;
  void on_created() override;

  const std::vector<std::string>& options() const { return options_; }
  void clear_options();
  void add_options(const std::vector<std::string>& texts);
  int value() const { return value_; }
  // Kept within the options; notifies when it changed and shows the new caption.
  void set_value(int v);
  void set_value_without_notify(int v);
  // A pick from the open list: notifies even when it is the entry already shown,
  // so a list whose shown entry is not in force can still apply it.
  void choose(int v);
  // Writes the chosen option's text into the caption.
  void refresh_shown_value();
  std::string shown_text() const;

  bool expanded() const { return expanded_; }
  void show();
  void hide() { expanded_ = false; }
  // The open list's entries, one dropdown-height row each below the drop-down,
  // the whole list moved up as far as it must to stay on the screen.
  ScreenRect item_rect(int index) const;
  int item_at(Vec2 position) const;  // -1 when none

  void on_pointer_up(Vec2 position, bool inside) override;

 private:
  std::vector<std::string> options_;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace engine
