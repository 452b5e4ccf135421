#pragma once
// Places the active children of its rectangle in a row, a column or a grid,
// with spacing and padding, so that labels made at run time (a list of names,
// a row of level markers) do not all land on one spot. The children's anchors
// and positions are the group's to set; a grid sets their sizes too. The
// interface lays every group out before it routes presses and before drawing,
// so what is hit is what was drawn.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine {

enum class LayoutKind { Row, Column, Grid };

// Written by name: "Row", "Column", "Grid".
template <>
struct Codec<LayoutKind> {
  static void read(const Json& j, LayoutKind& v, const RefContext&);
  static Json write(LayoutKind v, const RefContext&);
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  void fields(Fields& f);
};

class LayoutGroup : public Component {
  ENGINE_COMPONENT(LayoutGroup)

 public:
  LayoutKind layout = LayoutKind::Row;
  Vec2 spacing{0};  // between neighbours: x across, y down
  Padding padding;
  Vec2 cellSize{100, 100};  // grid
  int columns = 0;          // grid: 0 fits as many as the width holds
  // Where the children sit as a block within the padded rectangle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void fields(Fields& f) override;
  void on_enable() override;
  void on_disable() override;
  // Lays the children out, in the units of the group's canvas, unless nothing
  // the layout reads or writes has changed since the last time; says whether it did.
  bool arrange();

 private:
  // One object above the children, as it stood after the last layout: the
  // group's own object and those above it. Its restructure count covers all
  // but the canvas's reference height, which is kept by value with the rest.
  struct Values {
    Vec3 scale{1};
    float referenceHeight = -1;  // of a canvas on the object
    Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
    friend bool operator==(const Values&, const Values&) = default;
  };
  struct Seen {
    SceneObject* object = nullptr;
    const class UiRect* rect = nullptr;
    const class Canvas* canvas = nullptr;
    Values values;
  };
  static Seen see(SceneObject& o);
  static Values values_of(const Seen& seen);
  std::array<float, 14> settings() const;
  bool unchanged(const Seen& seen, SceneObject& o) const;
  bool nothing_changed();
  void remember();
  void lay_out();
  std::vector<Seen> seen_;
  std::uint64_t seen_at_ = 0;  // the restructure count when seen_ was taken
  std::array<float, 14> settings_{};
  Vec2 screen_size_{-1};
};

}  // namespace engine
