/*
 * Turns one SDL event at a time into an engine device event and keeps no state between calls.
 * to_device_event chooses by event type and passes keys, controller buttons, axes and mouse
 * buttons to small mappers. A code that a mapper does not know gives an empty result, and the
 * event is then dropped. Pointer positions and vertical movement are turned from SDL's y down to
 * the engine's y up.
 */
#include "app/sdl_input.hpp"

#include <array>
#include <utility>

namespace app {

using engine::KeyCode;

// Scancodes name a key's place on the board, not its printed letter, so bindings stay put across
// keyboard layouts. The range cases count from the first key and need both enums to run in the
// same order: SDL_SCANCODE_C is two past A and gives KeyCode::A + 2.
std::optional<KeyCode> to_key(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL places 0 after 9, so 1 to 9 form a range and 0 has its own case. SDL_SCANCODE_5 gives
  // Alpha1 + 4.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s == SDL_SCANCODE_0) return KeyCode::Alpha0;
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  // Keypad 0 also follows 9 in SDL's order, so it sits in the table below.
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
  // The size must match the number of rows. With a larger size the spare pairs would be zero, and
  // SDL_SCANCODE_UNKNOWN, which is 0, would then match one of them.
  static constexpr std::array<std::pair<SDL_Scancode, KeyCode>, 28> kOthers{{
      {SDL_SCANCODE_KP_0, KeyCode::Keypad0},        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_SPACE, KeyCode::Space},         {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_TAB, KeyCode::Tab},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
      {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},   {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
      {SDL_SCANCODE_LALT, KeyCode::LeftAlt},        {SDL_SCANCODE_RALT, KeyCode::RightAlt},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},          {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
      {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},      {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
      {SDL_SCANCODE_INSERT, KeyCode::Insert},       {SDL_SCANCODE_DELETE, KeyCode::Delete},
      {SDL_SCANCODE_HOME, KeyCode::Home},           {SDL_SCANCODE_END, KeyCode::End},
      {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},       {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
      {SDL_SCANCODE_MINUS, KeyCode::Minus},         {SDL_SCANCODE_EQUALS, KeyCode::Equals},
      {SDL_SCANCODE_COMMA, KeyCode::Comma},         {SDL_SCANCODE_PERIOD, KeyCode::Period},
      {SDL_SCANCODE_SLASH, KeyCode::Slash},         {SDL_SCANCODE_PAUSE, KeyCode::Pause},
  }};
  for (const auto& [sdl, key] : kOthers)
    if (sdl == s) return key;
  return std::nullopt;
}

namespace {

// SDL names the face buttons by letter and the engine by position: A is the bottom one, so South,
// and Y the top one, so North.
std::optional<engine::PadButton> to_pad_button(Uint8 b) {
  using engine::PadButton;
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<engine::DeviceEvent> pad_axis(const SDL_ControllerAxisEvent& a) {
  using engine::PadAxis;
  // SDL's sticks run from -32768 to 32767, so full right gives exactly 1 and full left a hair
  // below -1. Code that needs a strict range has to clamp.
  const float v = a.value / 32767.0f;
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return engine::PadAxisEvent{PadAxis::LeftX, v};
    case SDL_CONTROLLER_AXIS_LEFTY:
      return engine::PadAxisEvent{PadAxis::LeftY, -v};  // +Y up
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return engine::PadAxisEvent{PadAxis::RightX, v};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return engine::PadAxisEvent{PadAxis::RightY, -v};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return engine::PadAxisEvent{PadAxis::LeftTrigger, v};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return engine::PadAxisEvent{PadAxis::RightTrigger, v};
    default:
      return std::nullopt;
  }
}

// The engine's order differs from SDL's, which counts left, middle, right: here right is 1 and
// middle is 2. The -1 tells to_device_event to drop the event.
int to_mouse_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

std::optional<engine::DeviceEvent> to_device_event(const SDL_Event& e, int w, int h) {
  // Mouse positions are flipped against h without scaling, so h must be in the units SDL uses for
  // the mouse. With h at 600, y 0 at the top becomes 600.
  const auto flip = [h](float x, float y) { return engine::Vec2(x, float(h) - y); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats the key-down event while a key is held; dropping the repeats leaves one press
      // per hold.
      if (e.key.repeat) return std::nullopt;
      if (auto k = to_key(e.key.keysym.scancode))
        return engine::KeyEvent{*k, e.type == SDL_KEYDOWN};
      return std::nullopt;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. The finger cases below already report those,
      // so without this check, here and for the buttons, one tap would count twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // The relative movement is a difference, so its y only changes sign and needs no height.
      return engine::MouseMoveEvent{flip(float(e.motion.x), float(e.motion.y)),
                                    {float(e.motion.xrel), -float(e.motion.yrel)}};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const int b = to_mouse_button(e.button.button);
      if (b < 0) return std::nullopt;
      return engine::MouseButtonEvent{b, e.type == SDL_MOUSEBUTTONDOWN};
    }
    case SDL_MOUSEWHEEL: {
      // With flipped ("natural") scrolling SDL reports the opposite sign. Multiplying by -1 undoes
      // that, so a flipped -1 reads as 1.
      const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return engine::MouseWheelEvent{{float(e.wheel.x) * dir, float(e.wheel.y) * dir}};
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = to_pad_button(e.cbutton.button))
        return engine::PadButtonEvent{*b, e.type == SDL_CONTROLLERBUTTONDOWN};
      return std::nullopt;
    case SDL_CONTROLLERAXISMOTION:
      return pad_axis(e.caxis);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                         : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                  : engine::TouchPhase::Moved;
      // Finger positions come as fractions of the window, so they are scaled before the flip: y
      // 0.25 in a height of 600 is 150 from the top and becomes 450.
      return engine::TouchEvent{static_cast<int>(e.tfinger.fingerId), phase,
                                flip(e.tfinger.x * float(w), e.tfinger.y * float(h))};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace app
