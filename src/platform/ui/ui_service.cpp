/*
 * Routes mouse and touch input to widgets. Each input stage arranges the layouts, then turns the
 * mouse and the touches into down, drag and up calls keyed by pointer id. A press goes to an open
 * drop-down first; otherwise the scene is searched for the topmost target, and the widget found is
 * kept in presses_. Later drags and the release go to that widget wherever the pointer has moved.
 */
#include "platform/ui/ui_service.hpp"

#include <optional>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {

UiService& ui() { return Engine::current().service<UiService>(); }

namespace {

// A picture or label counts only when marked as a raycast target; an enabled Selectable counts
// even when it is not interactable, which is how a locked widget still swallows presses.
bool takes_presses(const SceneObject& o) {
  if (const auto* i = o.get_component<Image>(); i && i->enabled() && i->raycastTarget) return true;
  if (const auto* t = o.get_component<Text>(); t && t->enabled() && t->raycastTarget) return true;
  const auto* s = o.get_component<Selectable>();
  return s && s->enabled();
}

// The topmost target: higher canvas order first, then later in drawing order
// (depth first, later siblings over earlier ones), as the renderer draws them.
// Rectangles, canvas scales and group states are carried down the tree, each
// worked out once.
struct HitSearch {
  Vec2 point;
  ScreenRect screen = UiRect::whole_screen();
  SceneObject* best = nullptr;
  int best_order = 0;

  // parent_rect: the parent's rectangle, or null when it has none (the screen then).
  void visit(SceneObject& o, int order, const ScreenRect* parent_rect, GroupState groups,
             float scale) {
    // Returning here skips the whole subtree, so children of a hidden or folded object cannot be
    // hit either.
    if (!o.active_self() || o.transform().local_scale().y < kFoldedShut) return;
    const auto* canvas = o.get_component<Canvas>();
    // A disabled canvas still sets the scale and spans the screen, but the sorting order stays the
    // inherited one.
    if (canvas) scale = canvas->scale_factor();
    if (canvas && canvas->enabled()) order = canvas->sortingOrder;
    groups = group_state_within(groups, o);
    std::optional<ScreenRect> rect;
    if (const auto* r = o.get_component<UiRect>()) {
      // As UiRect::screen_rect: without a parent rectangle, laid out in the screen.
      rect = canvas ? screen : r->rect_within(parent_rect ? *parent_rect : screen, scale);
      // On equal order the later visit wins, as it is drawn on top: targets visited with orders 0,
      // 5, 5, 0 leave the third as best.
      if (groups.blocks_raycasts && rect->contains(point) && takes_presses(o) &&
          (!best || order >= best_order)) {
        best = &o;
        best_order = order;
      }
    }
    // Children are visited even when this rectangle misses the point, since they may reach outside
    // it.
    for (SceneObject* child : o.children())
      visit(*child, order, rect ? &*rect : nullptr, groups, scale);
  }
};

}  // namespace

// The input service comes first, so its snapshot is taken before presses are routed.
UiService::UiService() { input(); }

SceneObject* UiService::hit(Vec2 position) const {
  HitSearch search{position};
  for (SceneObject* root : current_scene().roots())
    if (!root->marked_for_removal()) search.visit(*root, 0, nullptr, GroupState{}, 1);
  return search.best;
}

Selectable* UiService::selectable_at(Vec2 position) const {
  // The hit may be a label or picture inside a button, so the walk climbs to the nearest widget.
  for (SceneObject* o = hit(position); o; o = o->parent())
    if (auto* s = o->get_component<Selectable>()) return s;
  return nullptr;
}

bool UiService::takes_press_at(Vec2 position) const {
  return covered_ || any_dropdown_open() || hit(position) != nullptr;
}

bool UiService::any_dropdown_open() const {
  for (const Dropdown* d : current_scene().find_components<Dropdown>())
    if (d->expanded()) return true;
  return false;
}

bool UiService::press_open_dropdown(Vec2 position) {
  bool any_open = false;
  for (Dropdown* d : current_scene().find_components<Dropdown>()) {
    if (!d->expanded()) continue;
    any_open = true;
    if (const int item = d->item_at(position); item >= 0) {
      // The list is closed before the choice is made, so whatever the choice sets off finds it
      // shut.
      d->hide();
      d->choose(item);
      return true;
    }
  }
  if (!any_open) return false;
  // A press beside an open list closes it and goes no further.
  for (Dropdown* d : current_scene().find_components<Dropdown>()) d->hide();
  return true;
}

bool UiService::pointer_down(int pointer, Vec2 position) {
  // A new press under the same id replaces the old one, and the old widget gets no release.
  presses_.erase(pointer);
  if (press_open_dropdown(position)) return true;
  SceneObject* target = hit(position);
  Selectable* s = nullptr;
  for (SceneObject* o = target; o && !s; o = o->parent()) s = o->get_component<Selectable>();
  // With no widget above the target, the press is still taken but nothing is recorded, so later
  // drags and the release are ignored.
  if (!s || !s->is_interactable()) return target != nullptr;  // a locked widget swallows it
  presses_[pointer] = {Ref<Component>(s), position};
  s->on_pointer_down(position);
  return true;
}

void UiService::pointer_drag(int pointer, Vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  // The reference is to a plain Component and may have gone empty; the cast then gives null and
  // the drag is dropped.
  if (auto* s = dynamic_cast<Selectable*>(it->second.target.get())) s->on_pointer_drag(position);
}

void UiService::pointer_up(int pointer, Vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  // Copied and erased before the callback, which may itself change presses_ or remove the widget.
  Ref<Component> target = it->second.target;
  presses_.erase(it);
  auto* s = dynamic_cast<Selectable*>(target.get());
  if (!s) return;
  // Released inside means the topmost widget there is the pressed one, so letting go over a
  // button's own label still counts, while a panel now covering the button does not.
  s->on_pointer_up(position, selectable_at(position) == s);
}

void UiService::add_layout(LayoutGroup& group) { layouts_.emplace_back(group); }

void UiService::remove_layout(LayoutGroup& group) {
  // Empty references are dropped along the way.
  std::erase_if(layouts_, [&](const Ref<LayoutGroup>& r) { return !r || r.get() == &group; });
}

void UiService::arrange_layouts() {
  // Must come before the loop, which uses each reference unchecked.
  std::erase_if(layouts_, [](const Ref<LayoutGroup>& r) { return !r; });
  for (const auto& r : layouts_) r->arrange();
}

void UiService::on_render() { arrange_layouts(); }

void UiService::on_input() {
  // Presses are tested against rectangles, so the layouts must be settled first.
  arrange_layouts();
  Input& in = input();
  // Each pointer_up erases its entry, which is what ends the loop. The far-off point makes the
  // release count as outside, so no click follows.
  if (covered_) {
    while (!presses_.empty()) pointer_up(presses_.begin()->first, Vec2(-1e9f));
    if (in.get_mouse_button_down(0)) in.take_mouse_press(0);
    return;
  }
  const Vec2 pointer = in.mouse_position();
  // Only a press the interface took is withheld; one on empty screen stays available to the
  // virtual buttons.
  if (in.get_mouse_button_down(0) && pointer_down(kMousePointer, pointer)) in.take_mouse_press(0);
  if (in.get_mouse_button(0)) pointer_drag(kMousePointer, pointer);
  if (in.get_mouse_button_up(0)) pointer_up(kMousePointer, pointer);
  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointer_down(t.id, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        pointer_drag(t.id, t.position);
        break;
      case TouchPhase::Ended:
        pointer_up(t.id, t.position);
        break;
      case TouchPhase::Canceled:
        // A cancelled touch must let its widget go without clicking it, hence the far-off point.
        pointer_up(t.id, Vec2(-1e9f));
        break;
    }
  }
}

}  // namespace engine
