#include "platform/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutGroup);

void Codec<LayoutKind>::read(const Json& j, LayoutKind& v, const RefContext&) {
  const std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "Row") {
    v = LayoutKind::Row;
  } else if (s == "Column") {
    v = LayoutKind::Column;
  } else if (s == "Grid") {
    v = LayoutKind::Grid;
  } else {
    throw FieldError({}, "expected \"Row\", \"Column\" or \"Grid\"");
  }
}

Json Codec<LayoutKind>::write(LayoutKind v, const RefContext&) {
  switch (v) {
    case LayoutKind::Row:
      return "Row";
    case LayoutKind::Column:
      return "Column";
    case LayoutKind::Grid:
      return "Grid";
  }
  return "Row";
}

void Padding::fields(Fields& f) { f("left", left)("right", right)("top", top)("bottom", bottom); }

void LayoutGroup::fields(Fields& f) {
  f("layout", layout)("spacing", spacing)("padding", padding)("cellSize", cellSize)(
      "columns", columns)("childAlignment", childAlignment);
}

void LayoutGroup::on_enable() {
  ui().add_layout(*this);
  seen_.clear();
  arrange();
}

void LayoutGroup::on_disable() {
  if (Engine::exists()) ui().remove_layout(*this);
}

namespace {

// A child's place: its top-left corner from the group's top-left, y downwards,
// and the room it takes.
struct Slot {
  UiRect* rect;
  Vec2 at{0};
  Vec2 size{0};
};

// Fractions of the free room left of and above the block, for an alignment.
Vec2 alignment_share(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Lays slots one after another along axis (0: across, 1: down); returns the
// block's size. Across the other axis each child is aligned within the block.
Vec2 line_up(std::vector<Slot>& slots, int axis, float gap, float share) {
  const int other = 1 - axis;
  Vec2 block(0);
  for (Slot& s : slots) {
    s.at[axis] = block[axis];
    block[axis] += s.size[axis] + gap;
    block[other] = std::max(block[other], s.size[other]);
  }
  block[axis] -= gap;
  for (Slot& s : slots) s.at[other] = (block[other] - s.size[other]) * share;
  return block;
}

Vec2 grid_up(std::vector<Slot>& slots, Vec2 cell, Vec2 gap, int columns, float width) {
  const int n = static_cast<int>(slots.size());
  int per_row = columns;
  if (per_row <= 0) {
    const float step = cell.x + gap.x;
    per_row = step > 0 ? static_cast<int>(std::floor((width + gap.x) / step)) : n;
  }
  per_row = std::clamp(per_row, 1, n);
  for (int i = 0; i < n; ++i) {
    slots[i].size = cell;
    slots[i].at = {static_cast<float>(i % per_row) * (cell.x + gap.x),
                   static_cast<float>(i / per_row) * (cell.y + gap.y)};
  }
  const int rows = (n + per_row - 1) / per_row;
  return {per_row * cell.x + (per_row - 1) * gap.x, rows * cell.y + (rows - 1) * gap.y};
}

// Anchored to the group's top-left corner, whatever the child's own pivot.
void place(const Slot& s) {
  UiRect& r = *s.rect;
  r.set_anchors(Vec2(0, 1));
  const Vec2 pivot = r.pivot();
  r.set_anchored_position({s.at.x + s.size.x * pivot.x, -(s.at.y + s.size.y * (1 - pivot.y))});
}

}  // namespace

bool LayoutGroup::arrange() {
  if (nothing_changed()) return false;
  lay_out();
  remember();
  return true;
}

// What a layout reads and writes of one object, without searching its components.
LayoutGroup::Values LayoutGroup::values_of(const Seen& seen) {
  Values v;
  v.scale = seen.object->transform().local_scale();
  if (seen.canvas) v.referenceHeight = seen.canvas->referenceHeight;
  if (const UiRect* r = seen.rect) {
    v.anchorMin = r->anchor_min();
    v.anchorMax = r->anchor_max();
    v.pivot = r->pivot();
    v.anchoredPosition = r->anchored_position();
    v.sizeDelta = r->size_delta();
  }
  return v;
}

std::array<float, 14> LayoutGroup::settings() const {
  return {static_cast<float>(layout),
          spacing.x,
          spacing.y,
          padding.left,
          padding.right,
          padding.top,
          padding.bottom,
          cellSize.x,
          cellSize.y,
          static_cast<float>(columns),
          static_cast<float>(childAlignment),
          enabled() ? 1.f : 0.f,
          0,
          0};
}

LayoutGroup::Seen LayoutGroup::see(SceneObject& o) {
  Seen s;
  s.object = &o;
  s.rect = o.get_component<UiRect>();
  s.canvas = o.get_component<Canvas>();
  s.values = values_of(s);
  return s;
}

// The restructure count goes first: a component it vouches for is still there to read.
bool LayoutGroup::unchanged(const Seen& seen, SceneObject& o) const {
  return seen.object == &o && o.restructured_at() <= seen_at_ && values_of(seen) == seen.values;
}

// The group's object and every object above it as remember() took them; of
// the children only their count: coming, going or moving restructures the
// group's object, anything else a child itself.
bool LayoutGroup::nothing_changed() {
  const Screen& sc = screen();
  if (seen_.empty() || Vec2(sc.width, sc.height) != screen_size_ || settings() != settings_ ||
      object().children_restructured_at() > seen_at_)
    return false;
  std::size_t i = 0;
  for (SceneObject* o = &object(); o; o = o->parent(), ++i)
    if (i >= seen_.size() || !unchanged(seen_[i], *o)) return false;
  return i == seen_.size();
}

void LayoutGroup::remember() {
  seen_.clear();
  for (SceneObject* o = &object(); o; o = o->parent()) seen_.push_back(see(*o));
  seen_at_ = SceneObject::last_restructure();
  settings_ = settings();
  screen_size_ = Vec2(screen().width, screen().height);
}

void LayoutGroup::lay_out() {
  const auto* own = object().get_component<UiRect>();
  if (!own) return;
  std::vector<Slot> slots;
  for (SceneObject* c : object().children()) {
    if (!c->active_self() || c->marked_for_removal()) continue;
    if (auto* r = c->get_component<UiRect>()) {
      if (layout == LayoutKind::Grid) r->set_size_delta(cellSize);
      const Vec3 scale = c->transform().local_scale();
      slots.push_back({r, Vec2(0), r->size_delta() * glm::abs(Vec2(scale))});
    }
  }
  if (slots.empty()) return;
  const float k = own->canvas_scale();
  const Vec2 inner = own->screen_rect().size() / (k > 0 ? k : 1) -
                     Vec2(padding.left + padding.right, padding.top + padding.bottom);
  const Vec2 share = alignment_share(childAlignment);
  Vec2 block;
  switch (layout) {
    case LayoutKind::Row:
      block = line_up(slots, 0, spacing.x, share.y);
      break;
    case LayoutKind::Column:
      block = line_up(slots, 1, spacing.y, share.x);
      break;
    case LayoutKind::Grid:
      block = grid_up(slots, cellSize, spacing, columns, inner.x);
      break;
  }
  const Vec2 origin = Vec2(padding.left, padding.top) + (inner - block) * share;
  for (Slot& s : slots) {
    s.at += origin;
    place(s);
  }
}

}  // namespace engine
