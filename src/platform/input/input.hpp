#pragma once
// The input service: device events are queued as they come and applied once per
// frame at the input stage, so "pressed this frame" and "released this frame" hold
// for the whole frame. Virtual buttons and axes are read through the input map.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/service.hpp"
#include "platform/input/device_event.hpp"
#include "platform/input/input_map.hpp"
#include "platform/input/screen.hpp"
#include "platform/input/scripted_input.hpp"

namespace engine {

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};  // bottom-left origin, pixels
  Vec2 delta{0};
};

class Input : public Service {
 public:
  static constexpr int kOrder = -100;  // before the interface, which reads its presses
  Input();
  int order() const override { return kOrder; }
  void on_input() override;

  // The device feed: window backend and scripted source alike.
  void feed(const DeviceEvent& event) { queued_.push_back(event); }
  // Applies an event within the current input stage: the interface's touch
  // controls press their buttons in the same frame as the finger comes down.
  void apply_now(const DeviceEvent& event);
  ScriptedInput& script() { return script_; }
  // Sees every device event as the input stage applies it (session recording).
  void set_observer(std::function<void(const DeviceEvent&)> observer) {
    observer_ = std::move(observer);
  }
  const std::map<std::string, bool, std::less<>>& virtual_buttons() const {
    return forced_buttons_;
  }
  const std::map<std::string, float, std::less<>>& virtual_axes() const { return forced_axes_; }

  // The map; the default is the desktop map until a file is loaded.
  InputMap& map() { return map_; }
  void set_map(InputMap map) { map_ = std::move(map); }
  // The map in the file, or the defaults when there is none; a bad file throws
  // LoadError naming it.
  void load_map(const std::filesystem::path& file);

  // While held, virtual buttons read as up and axes as 0, for a view laid over
  // the game that takes the keys (the shot replay). Holding starts at once;
  // letting go waits for the next input stage, so the press that closed the
  // view does nothing else in its frame. Devices, keys and the pointer are
  // read as ever.
  void hold_virtual_input(bool held);
  bool virtual_input_held() const { return held_; }
  // A virtual button's press this frame, read through the hold by its holder.
  bool get_button_down_through_hold(std::string_view name) const;

  // Virtual buttons. An unknown name reads as not pressed and logs one warning.
  bool get_button(std::string_view name) const;
  bool get_button_down(std::string_view name) const;
  bool get_button_up(std::string_view name) const;
  // Eased for key-driven axes; raw is -1, 0 or 1 for keys, the device value otherwise.
  float get_axis(std::string_view name) const;
  float get_axis_raw(std::string_view name) const;

  bool get_key(KeyCode key) const { return keys_.held(index(key)); }
  bool get_key_down(KeyCode key) const { return keys_.down(index(key)); }
  bool get_key_up(KeyCode key) const { return keys_.up(index(key)); }
  bool get_mouse_button(int b) const { return valid_mouse(b) && mouse_.held(b); }
  bool get_mouse_button_down(int b) const { return valid_mouse(b) && mouse_.down(b); }
  bool get_mouse_button_up(int b) const { return valid_mouse(b) && mouse_.up(b); }
  bool any_key() const;
  bool any_key_down() const;

  // The interface took this press of a mouse button: until it is let go, the
  // press moves none of the virtual buttons bound to that mouse button (a
  // click on a panel never fires). The raw mouse button still reads pressed.
  void take_mouse_press(int b);

  Vec2 mouse_position() const { return pointer_; }  // bottom-left origin, pixels
  Vec2 mouse_delta() const { return mouse_delta_; }
  Vec2 mouse_scroll_delta() const { return wheel_; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  float pad_axis(PadAxis a) const { return pad_axes_[static_cast<int>(a)]; }

  // The first device input pressed this frame, for a rebinding screen.
  std::optional<ButtonBinding> pressed_binding() const;

  // Scripts and touch controls press virtual buttons without a device behind them.
  void set_virtual_button(const std::string& name, bool held) { forced_buttons_[name] = held; }
  void set_virtual_axis(const std::string& name, float value) { forced_axes_[name] = value; }
  void clear_virtual_axis(const std::string& name) { forced_axes_.erase(name); }

  Screen& screen() { return screen_; }

 private:
  // Held, pressed-this-frame and released-this-frame for n switches.
  template <int N>
  struct Switches {
    std::array<bool, N> now{}, was{}, tapped{}, lifted{};
    bool held(int i) const { return now[i]; }
    // A press and release between two frames still reads as both.
    bool down(int i) const { return !was[i] && (now[i] || tapped[i]); }
    bool up(int i) const { return !now[i] && (was[i] || lifted[i]); }
    void begin_frame() {
      was = now;
      tapped.fill(false);
      lifted.fill(false);
    }
    void set(int i, bool on) {
      if (on && !now[i]) tapped[i] = true;
      if (!on && now[i]) lifted[i] = true;
      now[i] = on;
    }
  };
  struct ButtonState {
    bool now = false, was = false, tapped = false, lifted = false;
  };
  // The map's buttons and axes resolved to their states once, so a frame walks
  // them without a name lookup; remade when the map's revision or the set of
  // forced buttons changes. States live in std::map nodes, which never move.
  struct ButtonSlot {
    ButtonState* state;
    const std::vector<ButtonBinding>* bindings;
  };
  struct ForcedSlot {
    ButtonState* state;
    const bool* held;
  };
  struct AxisSlot {
    const AxisDefinition* axis;
    float* eased;
  };
  // Names hashed, so a read by name is one lookup and one compare.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  using NameIndex = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

  static int index(KeyCode k) { return static_cast<int>(k); }
  static bool valid_mouse(int b) { return b >= 0 && b < kMouseButtonCount; }
  void apply(const DeviceEvent& event);
  void begin_frame();
  ButtonState binding_state(const ButtonBinding& b) const;
  float key_target(const AxisDefinition& a) const;
  float binding_value(const AxisBinding& b) const;
  void update_buttons();
  void resolve_slots();  // forced buttons are only ever added, so their count tells
  void update_axes(float dt);
  float axis_value(std::string_view name, bool raw) const;
  const ButtonState* button_state(std::string_view name) const;
  struct AxisRead {
    const AxisDefinition* axis = nullptr;
    const float* eased = nullptr;
  };
  AxisRead find_axis(std::string_view name) const;
  void warn_unknown(std::string_view kind, std::string_view name) const;

  InputMap map_;
  ScriptedInput script_;
  Screen screen_;
  std::vector<DeviceEvent> queued_;
  Switches<kKeyCount> keys_;
  Switches<kMouseButtonCount> mouse_;
  std::array<bool, kMouseButtonCount> mouse_taken_{};
  Switches<kPadButtonCount> pad_;
  std::array<float, kPadAxisCount> pad_axes_{};
  std::map<std::string, bool, std::less<>> touch_buttons_, touch_tapped_, touch_lifted_;
  std::map<std::string, float, std::less<>> touch_axes_;
  std::map<std::string, bool, std::less<>> forced_buttons_;
  std::map<std::string, float, std::less<>> forced_axes_;
  std::function<void(const DeviceEvent&)> observer_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> eased_axes_;
  std::vector<ButtonState*> states_;  // every entry of buttons_
  std::vector<ButtonSlot> button_slots_;
  std::vector<ForcedSlot> forced_slots_;
  std::vector<AxisSlot> axis_slots_;
  NameIndex<ButtonState*> button_index_;  // every entry of buttons_, made with them
  NameIndex<AxisSlot> axis_index_;        // the map's axes at slots_revision_
  std::uint64_t slots_revision_ = 0;      // the map's revision the slots were made for
  Vec2 pointer_{0};
  Vec2 mouse_delta_{0};
  Vec2 wheel_{0};
  std::vector<Touch> touches_;
  mutable std::map<std::string, bool, std::less<>> warned_;
  bool held_ = false, letting_go_ = false;
};

// Short forms.
Input& input();
inline Screen& screen() { return input().screen(); }
inline bool is_touch_device() { return screen().touch_device; }

}  // namespace engine
