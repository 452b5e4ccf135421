#pragma once
// Lays out the active children of its rectangle in reading order: left to
// right from the top-left corner, a new row when the next one would overflow
// the width. Each child keeps its own size.
#include "platform/core/component.hpp"

namespace engine {

class LayoutGroup : public Component {
  ENGINE_COMPONENT(LayoutGroup)

 public:
  float padding = 0;
  float spacing = 4;

  void fields(Fields& f) override;
  // Before drawing and the next frame's presses, so a child added this frame is placed.
  void on_late_update() override;
  void arrange();
};

}  // namespace engine
