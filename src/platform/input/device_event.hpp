#pragma once
// What devices report between frames. The window backend and the scripted
// source feed the same events; the input service applies them at the next input stage.
#include <string>
#include <variant>

#include "platform/core/math.hpp"
#include "platform/input/key_code.hpp"

namespace engine {

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
};

// Screen pixels with the origin at the bottom left; delta in pixels, +Y up. With a
// locked cursor the position stays put and only the delta moves.
struct MouseMoveEvent {
  Vec2 position{0};
  Vec2 delta{0};
};

struct MouseButtonEvent {
  int button = 0;
  bool down = true;
};

// Wheel notches; +Y away from the player.
struct MouseWheelEvent {
  Vec2 delta{0};
};

struct PadButtonEvent {
  PadButton button = PadButton::South;
  bool down = true;
};

struct PadAxisEvent {
  PadAxis axis = PadAxis::LeftX;
  float value = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen (bottom-left origin, pixels).
struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};
};

// An on-screen control (a touch button or stick of the interface) that mirrors a
// named binding of the input map: held flag for buttons, a value for stick axes.
struct TouchControlEvent {
  std::string control;
  bool held = false;
  float value = 0;
};

using DeviceEvent = std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent,
                                 PadButtonEvent, PadAxisEvent, TouchEvent, TouchControlEvent>;

}  // namespace engine
