#pragma once
// Key codes of the keyboard, read directly by the game (R, Z, 1, Left Shift, ...),
// and the names the input-map file uses for them.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  // clang-format on
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Pause,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha1" (also "1"), "F5", "LeftShift", "Space", ...; case-insensitive.
std::optional<KeyCode> key_from_name(std::string_view name);
std::string_view key_name(KeyCode key);

// Mouse buttons: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
inline constexpr int kMouseButtonCount = 5;

// Game-controller buttons and axes in the common gamepad layout.
enum class PadButton {
  South,  // the bottom face button
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

// Sticks in -1..1 with +Y up; triggers in 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

std::optional<PadButton> pad_button_from_name(std::string_view name);
std::string_view pad_button_name(PadButton button);
std::optional<PadAxis> pad_axis_from_name(std::string_view name);
std::string_view pad_axis_name(PadAxis axis);

}  // namespace engine
