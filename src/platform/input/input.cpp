/*
 * Turns device events into named buttons and axes. Once per frame on_input() rolls the previous
 * state over, applies the queued events to the raw device state, then works out the buttons and
 * eases the key-driven axes; the getters read those results. Slots with pointers to the bindings
 * and their state spare the updates a search by name, and are rebuilt when the map's revision or
 * the number of forced buttons changes. Holding virtual input silences the ordinary named getters
 * while the device state keeps being tracked.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace engine {

namespace {

// Joins several lambdas into one overloaded callable for std::visit, which picks the one matching
// the event's type.
template <class... F>
struct Visitor : F... {
  using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

// Values beyond the zone aren't rescaled: with a zone of 0.2, 0.15 becomes 0 and 0.3 stays 0.3.
float with_dead_zone(float v, float dead_zone) { return std::abs(v) <= dead_zone ? 0.f : v; }

// Of several sources of an axis, the one pushed furthest wins.
void take_stronger(float& best, float v) {
  // Compares size without sign, so -0.8 beats 0.5; on a tie the earlier source stays.
  if (std::abs(v) > std::abs(best)) best = v;
}

}  // namespace

Input& input() { return Engine::current().service<Input>(); }

Input::Input() : map_(InputMap::defaults()) {}

void Input::load_map(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) {
    log_info("No input map at " + file.string() + "; using the default bindings");
    map_ = InputMap::defaults();
    return;
  }
  map_ = InputMap::load(file);
}

void Input::on_input() {
  // A release asked for during the last frame takes effect here, so presses of that frame stay
  // hidden from the held getters.
  if (letting_go_) held_ = letting_go_ = false;
  script_.apply(*this);
  // Must come before the events are applied, since it clears the presses, deltas and wheel
  // movement they add up.
  begin_frame();
  // The queue is emptied before the walk, so anything queued while the events are handled waits
  // for the next stage.
  auto events = std::move(queued_);
  queued_.clear();
  for (const auto& e : events) {
    if (observer_) observer_(e);
    apply(e);
  }
  update_buttons();
  update_axes(static_cast<float>(Engine::current().time().unscaled_delta_time));
}

// Applies an event in mid-frame without begin_frame(), so it adds to this frame's presses and
// leaves the previous state alone. Eased axes don't advance until the next stage.
void Input::apply_now(const DeviceEvent& event) {
  apply(event);
  update_buttons();
}

// Hides a mouse button from the named buttons bound to it until it has been released. Buttons are
// worked out again at once, so later readers in this frame no longer see the press. any_key() and
// pressed_binding() read the mouse directly and still do.
void Input::take_mouse_press(int b) {
  if (!valid_mouse(b) || mouse_taken_[b]) return;
  mouse_taken_[b] = true;
  update_buttons();
}

void Input::begin_frame() {
  resolve_slots();
  for (ButtonState* s : states_) {
    // The final state of the last frame becomes the one that presses and releases are judged
    // against.
    s->was = s->now;
    s->now = s->tapped = s->lifted = false;
  }
  keys_.begin_frame();
  // A taken press ends once its button is up at the end of a frame.
  for (int b = 0; b < kMouseButtonCount; ++b) mouse_taken_[b] = mouse_taken_[b] && mouse_.now[b];
  mouse_.begin_frame();
  pad_.begin_frame();
  mouse_delta_ = Vec2(0);
  wheel_ = Vec2(0);
  touch_tapped_.clear();
  touch_lifted_.clear();
  // Lifted fingers were reported for one frame; the others rest until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0);
  }
}

void Input::apply(const DeviceEvent& event) {
  std::visit(Visitor{
                 [&](const KeyEvent& e) {
                   if (e.key != KeyCode::None) keys_.set(index(e.key), e.down);
                 },
                 [&](const MouseMoveEvent& e) {
                   pointer_ = e.position;
                   // Added up, as one stage may bring several moves: 3 and then 4 pixels give a
                   // delta of 7.
                   mouse_delta_ += e.delta;
                 },
                 [&](const MouseButtonEvent& e) {
                   if (valid_mouse(e.button)) mouse_.set(e.button, e.down);
                 },
                 [&](const MouseWheelEvent& e) { wheel_ += e.delta; },
                 [&](const PadButtonEvent& e) { pad_.set(static_cast<int>(e.button), e.down); },
                 [&](const PadAxisEvent& e) { pad_axes_[static_cast<int>(e.axis)] = e.value; },
                 [&](const TouchEvent& e) {
                   auto it = std::find_if(touches_.begin(), touches_.end(),
                                          [&](const Touch& t) { return t.id == e.id; });
                   // A repeated Began for a known finger starts its touch afresh, with no delta
                   // carried over.
                   if (e.phase == TouchPhase::Began || it == touches_.end()) {
                     if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{e.id});
                     *it = Touch{e.id, TouchPhase::Began, e.position, Vec2(0)};
                   } else {
                     it->delta += e.position - it->position;
                     it->position = e.position;
                     // A finger that lands and moves within one stage still reads as Began, so its
                     // start isn't lost; its delta holds the movement.
                     if (it->phase != TouchPhase::Began || e.phase != TouchPhase::Moved)
                       it->phase = e.phase;
                   }
                   // The first finger also moves the pointer, as a mouse would.
                   if (it == touches_.begin()) pointer_ = e.position;
                 },
                 [&](const TouchControlEvent& e) {
                   bool& held = touch_buttons_[e.control];
                   // Only a change of the held flag counts as a press or release, so repeated
                   // events with the same flag add none. A press and release in one stage leave
                   // both marks.
                   if (e.held && !held) touch_tapped_[e.control] = true;
                   if (!e.held && held) touch_lifted_[e.control] = true;
                   held = e.held;
                   touch_axes_[e.control] = e.value;
                 },
             },
             event);
}

// Held, and whether it went down or came up during this stage, in one pass.
Input::ButtonState Input::binding_state(const ButtonBinding& b) const {
  // The second field, the previous state, stays false: it is kept for each named button, not for
  // each binding.
  auto of = [](const auto& sw, int i) {
    return ButtonState{sw.now[i], false, sw.tapped[i], sw.lifted[i]};
  };
  switch (b.kind) {
    case ButtonBinding::Kind::Key:
      return of(keys_, index(b.key));
    case ButtonBinding::Kind::Mouse:
      if (!valid_mouse(b.mouse_button) || mouse_taken_[b.mouse_button]) return {};
      return of(mouse_, b.mouse_button);
    case ButtonBinding::Kind::PadButton:
      return of(pad_, static_cast<int>(b.pad_button));
    case ButtonBinding::Kind::PadAxis: {
      const float v = pad_axes_[static_cast<int>(b.pad_axis)];
      // The sign of the threshold picks the direction: 0.5 needs a value of at least 0.5, and -0.5
      // needs -0.5 or less. No press is reported here; it follows from comparing the named button
      // with its previous state.
      return {b.threshold >= 0 ? v >= b.threshold : v <= b.threshold, false, false, false};
    }
    case ButtonBinding::Kind::Touch: {
      // Most frames have no touches at all: three name searches for nothing.
      if (touch_buttons_.empty() && touch_tapped_.empty() && touch_lifted_.empty()) return {};
      auto it = touch_buttons_.find(b.touch);
      return {it != touch_buttons_.end() && it->second, false, touch_tapped_.contains(b.touch),
              touch_lifted_.contains(b.touch)};
    }
  }
  return {};
}

// Rebuilds the pointer lists only when needed. Forced buttons are compared by count alone, as a
// changed value is seen through the slot's pointer.
void Input::resolve_slots() {
  if (slots_revision_ == map_.revision() && forced_slots_.size() == forced_buttons_.size()) return;
  slots_revision_ = map_.revision();
  button_slots_.clear();
  for (const auto& [name, bindings] : map_.buttons())
    button_slots_.push_back({&buttons_[name], &bindings});
  forced_slots_.clear();
  for (const auto& [name, held] : forced_buttons_)
    forced_slots_.push_back({&buttons_[name], &held});
  states_.clear();
  button_index_.clear();
  // By now buttons_ has an entry for each mapped and each forced name, so both kinds are reset and
  // indexed.
  for (auto& [name, s] : buttons_) {
    states_.push_back(&s);
    button_index_.emplace(name, &s);
  }
  axis_slots_.clear();
  axis_index_.clear();
  for (const auto& [name, a] : map_.axes()) {
    // Looking up the eased value creates it on first use; an axis that keeps its name across a map
    // change keeps its value.
    axis_slots_.push_back({&a, &eased_axes_[name]});
    axis_index_.emplace(name, axis_slots_.back());
  }
}

void Input::update_buttons() {
  resolve_slots();
  // Worked out from scratch except for the previous state, so this can run several times in a
  // frame.
  for (ButtonState* s : states_) s->now = s->tapped = s->lifted = false;
  for (const ButtonSlot& slot : button_slots_) {
    ButtonState& s = *slot.state;
    // Any one binding is enough. With two keys on a button, letting go of one keeps it held.
    for (const auto& b : *slot.bindings) {
      const ButtonState one = binding_state(b);
      s.now = s.now || one.now;
      s.tapped = s.tapped || one.tapped;
      s.lifted = s.lifted || one.lifted;
    }
  }
  // Forcing can only add: a forced value of false doesn't release a button its bindings hold.
  for (const ForcedSlot& slot : forced_slots_) slot.state->now = slot.state->now || *slot.held;
}

float Input::key_target(const AxisDefinition& a) const {
  float target = 0;
  for (const auto& b : a.bindings) {
    if (b.kind != AxisBinding::Kind::Keys) continue;
    // Opposite keys held together cancel out to 0. Two bindings pushing the same way at scale 1
    // add up to 2, which is clamped to 1.
    if (keys_.held(index(b.positive))) target += b.scale;
    if (keys_.held(index(b.negative))) target -= b.scale;
  }
  return std::clamp(target, -1.f, 1.f);
}

// Moves each eased value towards its key target by at most rate * dt, without overshooting. With
// sensitivity 3 and dt 0.1 the step is 0.3, so a held key gives 0.3, 0.6, 0.9 and then 1. With no
// target, gravity sets the rate back to 0.
void Input::update_axes(float dt) {
  resolve_slots();
  for (const AxisSlot& slot : axis_slots_) {
    const AxisDefinition& a = *slot.axis;
    const float target = key_target(a);
    float& v = *slot.eased;
    // Snapping drops the old direction at once: from 0.6 with a target of -1 the value restarts at
    // 0 and doesn't have to travel back first.
    if (a.snap && target != 0 && v * target < 0) v = 0;
    const float rate = target != 0 ? a.sensitivity : a.gravity;
    const float step = rate * dt;
    v = std::abs(target - v) <= step ? target : v + std::copysign(step, target - v);
  }
}

float Input::binding_value(const AxisBinding& b) const {
  switch (b.kind) {
    case AxisBinding::Kind::Keys:
      return 0;  // read through key_target and the eased value
    case AxisBinding::Kind::Mouse:
      switch (b.mouse_axis) {
        case MouseAxis::X:
          return mouse_delta_.x * b.scale;
        case MouseAxis::Y:
          return mouse_delta_.y * b.scale;
        case MouseAxis::WheelX:
          return wheel_.x * b.scale;
        case MouseAxis::WheelY:
          return wheel_.y * b.scale;
      }
      return 0;
    case AxisBinding::Kind::PadAxis:
      return with_dead_zone(pad_axes_[static_cast<int>(b.pad_axis)], b.dead_zone) * b.scale;
    case AxisBinding::Kind::Touch: {
      auto it = touch_axes_.find(b.touch);
      return it == touch_axes_.end() ? 0.f : it->second * b.scale;
    }
  }
  return 0;
}

float Input::axis_value(std::string_view name, bool raw) const {
  // A forced value replaces all other sources and needs no axis in the map.
  if (auto f = forced_axes_.find(name); f != forced_axes_.end()) return f->second;
  const AxisRead slot = find_axis(name);
  const AxisDefinition* a = slot.axis;
  if (!a) {
    warn_unknown("axis", name);
    return 0;
  }
  float best = 0;
  // Raw reading takes the key target directly, without easing. Mouse, pad and touch values are the
  // same in both modes.
  if (raw) {
    take_stronger(best, key_target(*a));
  } else if (slot.eased) {
    take_stronger(best, *slot.eased);
  }
  // Key bindings yield 0 here, so they can't displace the key value already taken.
  for (const auto& b : a->bindings) take_stronger(best, binding_value(b));
  return best;
}

float Input::get_axis(std::string_view name) const { return held_ ? 0 : axis_value(name, false); }
float Input::get_axis_raw(std::string_view name) const {
  return held_ ? 0 : axis_value(name, true);
}

// Through the index while it was made for this map; by the map itself after a
// change this frame, until the next stage resolves it again.
Input::AxisRead Input::find_axis(std::string_view name) const {
  if (slots_revision_ == map_.revision()) {
    auto it = axis_index_.find(name);
    if (it == axis_index_.end()) return {};
    return {it->second.axis, it->second.eased};
  }
  auto e = eased_axes_.find(name);
  // An axis without an eased value yet gives null, and axis_value() then reads its other sources
  // only.
  return {map_.axis(name), e == eased_axes_.end() ? nullptr : &e->second};
}

const Input::ButtonState* Input::button_state(std::string_view name) const {
  auto it = button_index_.find(name);
  if (it != button_index_.end()) return it->second;
  // A name added since the last rebuild isn't in the index yet; it reads as not pressed, without a
  // warning.
  if (!map_.has_button(name) && !forced_buttons_.contains(name)) warn_unknown("button", name);
  return nullptr;
}

void Input::hold_virtual_input(bool held) {
  if (held) {
    held_ = true;
    // Holding again before the next stage calls off a pending release.
    letting_go_ = false;
  } else if (held_) {
    letting_go_ = true;
  }
}

bool Input::get_button(std::string_view name) const {
  const ButtonState* s = button_state(name);
  return !held_ && s && s->now;
}

bool Input::get_button_down(std::string_view name) const {
  return !held_ && get_button_down_through_hold(name);
}

// Ignores the hold but otherwise follows the usual rule. A press and release within one stage ends
// with now false, yet the tapped mark still reports it. A button already down in the previous
// frame gives no new press, even if it was let go and pressed again.
bool Input::get_button_down_through_hold(std::string_view name) const {
  const ButtonState* s = button_state(name);
  return s && !s->was && (s->now || s->tapped);
}

bool Input::get_button_up(std::string_view name) const {
  const ButtonState* s = button_state(name);
  // A full tap within one stage also counts as a release, so that frame reports both down and up.
  return !held_ && s && !s->now && (s->was || s->lifted);
}

// Reads the devices directly, so neither the hold nor a taken mouse press affects it. Pad and
// touch aren't included.
bool Input::any_key() const {
  for (int i = 1; i < kKeyCount; ++i)
    if (keys_.held(i)) return true;
  for (int i = 0; i < kMouseButtonCount; ++i)
    if (mouse_.held(i)) return true;
  return false;
}

bool Input::any_key_down() const {
  for (int i = 1; i < kKeyCount; ++i)
    if (keys_.down(i)) return true;
  for (int i = 0; i < kMouseButtonCount; ++i)
    if (mouse_.down(i)) return true;
  return false;
}

// Returns the first new press in the order keys, mouse, pad buttons; when several come together,
// the later ones are dropped. Pad axes and touch controls are not considered.
std::optional<ButtonBinding> Input::pressed_binding() const {
  for (int i = 1; i < kKeyCount; ++i)
    if (keys_.down(i)) return ButtonBinding::of_key(static_cast<KeyCode>(i));
  for (int i = 0; i < kMouseButtonCount; ++i)
    if (mouse_.down(i)) return ButtonBinding::of_mouse(i);
  for (int i = 0; i < kPadButtonCount; ++i)
    if (pad_.down(i)) return ButtonBinding::of_pad(static_cast<PadButton>(i));
  return std::nullopt;
}

void Input::warn_unknown(std::string_view kind, std::string_view name) const {
  // The kind is part of the key, so an axis and a button of the same name each get their own
  // warning. One warning each keeps a getter called every frame from flooding the log.
  const std::string key = std::string(kind) + ":" + std::string(name);
  if (warned_.contains(key)) return;
  warned_[key] = true;
  log_warning("Input " + std::string(kind) + " '" + std::string(name) + "' is not set up");
}

}  // namespace engine
