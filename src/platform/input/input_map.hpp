#pragma once
// The input map: named virtual buttons and axes and what drives each of them
// (keys, mouse buttons, wheel and motion, controller buttons and sticks, and the
// on-screen touch controls). Read from assets/input.json; players rebind at run time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.hpp"

namespace engine {

enum class MouseAxis { X, Y, WheelX, WheelY };

// One source of a button: a key, a mouse button, a controller button, a
// controller axis past a threshold, or a named touch control.
struct ButtonBinding {
  enum class Kind { Key, Mouse, PadButton, PadAxis, Touch };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  int mouse_button = 0;
  PadButton pad_button = PadButton::South;
  PadAxis pad_axis = PadAxis::RightTrigger;
  float threshold = 0.5f;  // pad axis: held at or past this (negative: at or below)
  std::string touch;       // touch control name

  static ButtonBinding of_key(KeyCode k);
  static ButtonBinding of_mouse(int button);
  static ButtonBinding of_pad(PadButton b);
  static ButtonBinding of_touch(std::string name);
  friend bool operator==(const ButtonBinding&, const ButtonBinding&) = default;
};

// One source of an axis: a pair of keys, mouse motion or wheel, a controller
// axis, or a named touch stick; its value is multiplied by scale.
struct AxisBinding {
  enum class Kind { Keys, Mouse, PadAxis, Touch };
  Kind kind = Kind::Keys;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  MouseAxis mouse_axis = MouseAxis::X;
  PadAxis pad_axis = PadAxis::LeftX;
  std::string touch;
  float scale = 1;
  float dead_zone = 0;  // controller axes: values within it read 0
  friend bool operator==(const AxisBinding&, const AxisBinding&) = default;
};

struct AxisDefinition {
  std::vector<AxisBinding> bindings;
  // Key-driven axes ease towards their target: per second, sensitivity towards a
  // pressed direction and gravity back to rest; snap jumps to 0 on reversal.
  float sensitivity = 3;
  float gravity = 3;
  bool snap = true;
};

class InputMapError : public std::runtime_error {
 public:
  InputMapError(std::string where, std::string problem)
      : std::runtime_error(where.empty() ? problem : where + ": " + problem),
        where_(std::move(where)),
        problem_(std::move(problem)) {}
  const std::string& where() const { return where_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string where_, problem_;
};

class InputMap {
 public:
  // The desktop defaults: mouse look, left button fires, right button aims, wheel
  // zooms, WASD and arrows move, Shift runs, C crouches, R reloads, Space jumps.
  static InputMap defaults();
  // Throws InputMapError naming the button or axis and what was expected.
  static InputMap from_json(const nlohmann::json& j);
  // Throws LoadError naming the file, and the button or axis at fault.
  static InputMap load(const std::filesystem::path& file);
  nlohmann::json to_json() const;

  const std::map<std::string, std::vector<ButtonBinding>, std::less<>>& buttons() const {
    return buttons_;
  }
  const std::map<std::string, AxisDefinition, std::less<>>& axes() const { return axes_; }
  const std::vector<ButtonBinding>* button(std::string_view name) const;
  const AxisDefinition* axis(std::string_view name) const;
  bool has_button(std::string_view name) const { return button(name) != nullptr; }
  bool has_axis(std::string_view name) const { return axis(name) != nullptr; }

  // Rebinding.
  void set_button(std::string name, std::vector<ButtonBinding> bindings);
  void add_button_binding(std::string_view name, ButtonBinding binding);
  // Replaces binding index of the button (appends when index is past the end).
  void rebind_button(std::string_view name, std::size_t index, ButtonBinding binding);
  void set_axis(std::string name, AxisDefinition axis);
  void rebind_axis(std::string_view name, std::size_t index, AxisBinding binding);

  // Renewed by every change, copy and assignment, engine-wide unique: a reader
  // that resolved the bindings once knows they still stand while it is the same.
  std::uint64_t revision() const { return revision_.value; }

 private:
  struct Revision {
    std::uint64_t value = next();
    Revision() = default;
    Revision(const Revision&) : value(next()) {}
    Revision& operator=(const Revision&) {
      value = next();
      return *this;
    }
    void renew() { value = next(); }
    static std::uint64_t next() {
      static std::uint64_t last = 0;
      return ++last;
    }
  };
  Revision revision_;
  std::map<std::string, std::vector<ButtonBinding>, std::less<>> buttons_;
  std::map<std::string, AxisDefinition, std::less<>> axes_;
};

// One binding as the file writes it, and back (used for stored player bindings).
ButtonBinding button_binding_from_json(const nlohmann::json& j);  // throws InputMapError
nlohmann::json to_json(const ButtonBinding& b);
AxisBinding axis_binding_from_json(const nlohmann::json& j);
nlohmann::json to_json(const AxisBinding& b);

}  // namespace engine
