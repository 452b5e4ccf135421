/*
 * Translates between input enum values and the names the input map uses for them. Three tables
 * hold the names in enum order, so a value's number is its table index. Reading a name scans a
 * table without regard to case and casts the index found back to the enum; writing a name indexes
 * the table directly.
 */
#include "platform/input/key_code.hpp"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Index = enum value; "Count" closes each table.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "None",      "A",          "B",           "C",
    "D",         "E",          "F",           "G",
    "H",         "I",          "J",           "K",
    "L",         "M",          "N",           "O",
    "P",         "Q",          "R",           "S",
    "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "F1",         "F2",          "F3",
    "F4",        "F5",         "F6",          "F7",
    "F8",        "F9",         "F10",         "F11",
    "F12",       "Keypad0",    "Keypad1",     "Keypad2",
    "Keypad3",   "Keypad4",    "Keypad5",     "Keypad6",
    "Keypad7",   "Keypad8",    "Keypad9",     "Escape",
    "Space",     "Return",     "Backspace",   "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",   "UpArrow",     "DownArrow",
    "LeftArrow", "RightArrow", "Insert",      "Delete",
    "Home",      "End",        "PageUp",      "PageDown",
    "Minus",     "Equals",     "Comma",       "Period",
    "Slash",     "Pause"};

// The order must match PadButton: DpadUp is value 11 and entry 11. Too many names fail to compile,
// but a missing one leaves an empty entry at the end.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {
    "South",         "East",   "West",      "North",      "Back",
    "Guide",         "Start",  "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown",  "DpadLeft",   "DpadRight"};

// Same rule for PadAxis, so LeftTrigger, value 4, is entry 4.
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// E must number its values from 0 without gaps, since the index becomes the value.
template <class E, std::size_t N>
std::optional<E> lookup(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (same(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

// Digits rely on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
std::optional<KeyCode> key_from_name(std::string_view name) {
  // A lone digit is the key of the main keyboard row.
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  auto k = lookup<KeyCode>(kKeyNames, name);
  // "None" is entry 0 and would be found like a key, so it is turned into no result. An unknown
  // name is already empty and passes through below.
  if (k == KeyCode::None) return std::nullopt;
  return k;
}

// Values outside the table, Count included, read as "None".
std::string_view key_name(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<PadButton> pad_button_from_name(std::string_view name) {
  return lookup<PadButton>(kPadButtonNames, name);
}
// Unlike key_name this has no range check: button must be below Count.
std::string_view pad_button_name(PadButton button) {
  return kPadButtonNames[static_cast<std::size_t>(button)];
}
std::optional<PadAxis> pad_axis_from_name(std::string_view name) {
  return lookup<PadAxis>(kPadAxisNames, name);
}
std::string_view pad_axis_name(PadAxis axis) {
  return kPadAxisNames[static_cast<std::size_t>(axis)];
}

}  // namespace engine
