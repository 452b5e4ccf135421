/*
 * Builds the built-in input map from JSON text held in the program. defaults() parses the text and
 * hands the resulting document to from_json, which turns it into an InputMap, so the text must
 * follow the same format and naming as an input-map file. Nothing is cached between calls: each
 * one parses again and returns its own map.
 */
#include "platform/input/input_map.hpp"

namespace engine {

// The same map as assets/input.json, for runs that load no file.
InputMap InputMap::defaults() {
  // The raw string ends at the first )json" sequence, so quotes inside need no escaping. One input
  // may stand under several names: mouse button 1 serves both Fire2 and Aim, and key C both Crouch
  // and AimOffsetLeft, so editing one entry leaves the other in place.
  static const char* const kDefaults = R"json(
{
  "buttons": {
    "Fire1": [{"mouse": 0}, {"key": "LeftControl"}, {"padAxis": "RightTrigger", "threshold": 0.5}, {"touch": "Fire1"}],
    "Fire2": [{"mouse": 1}, {"key": "LeftAlt"}, {"pad": "LeftShoulder"}, {"touch": "Fire2"}],
    "Aim": [{"mouse": 1}, {"padAxis": "LeftTrigger", "threshold": 0.5}, {"touch": "Aim"}],
    "Jump": [{"key": "Space"}, {"pad": "South"}, {"touch": "Jump"}],
    "Run": [{"key": "LeftShift"}, {"pad": "LeftStick"}, {"touch": "Run"}],
    "Crouch": [{"key": "C"}, {"pad": "East"}, {"touch": "Crouch"}],
    "Reload": [{"key": "R"}, {"pad": "West"}, {"touch": "Reload"}],
    "Interact": [{"key": "F"}, {"pad": "North"}, {"touch": "Interact"}],
    "Next": [{"key": "E"}, {"pad": "DpadRight"}, {"pad": "RightShoulder"}, {"touch": "Next"}],
    "Prev": [{"key": "Q"}, {"pad": "DpadLeft"}, {"touch": "Prev"}],
    "ThrowGrenade": [{"key": "G"}, {"pad": "DpadUp"}, {"touch": "ThrowGrenade"}],
    "Cancel": [{"key": "Escape"}, {"key": "Pause"}, {"pad": "Start"}, {"touch": "Cancel"}],
    "Melee": [{"mouse": 2}, {"key": "B"}, {"pad": "RightStick"}, {"touch": "Melee"}],
    "AimOffsetDown": [{"key": "Z"}, {"touch": "AimOffsetDown"}],
    "AimOffsetUp": [{"key": "X"}, {"touch": "AimOffsetUp"}],
    "AimOffsetLeft": [{"key": "C"}, {"touch": "AimOffsetLeft"}],
    "AimOffsetRight": [{"key": "V"}, {"touch": "AimOffsetRight"}],
    "AutoShoot": [{"key": "I"}, {"touch": "AutoShoot"}],
    "ShotReplay": [{"key": "T"}]
  },
  "axes": {
    "Horizontal": {
      "sensitivity": 3, "gravity": 3, "snap": true,
      "bindings": [
        {"negative": "A", "positive": "D"},
        {"negative": "LeftArrow", "positive": "RightArrow"},
        {"padAxis": "LeftX", "deadZone": 0.19},
        {"touch": "Horizontal"}
      ]
    },
    "Vertical": {
      "sensitivity": 3, "gravity": 3, "snap": true,
      "bindings": [
        {"negative": "S", "positive": "W"},
        {"negative": "DownArrow", "positive": "UpArrow"},
        {"padAxis": "LeftY", "deadZone": 0.19},
        {"touch": "Vertical"}
      ]
    },
    "Mouse X": {
      "bindings": [{"mouse": "X", "scale": 0.1}, {"padAxis": "RightX", "deadZone": 0.19}, {"touch": "Mouse X"}]
    },
    "Mouse Y": {
      "bindings": [{"mouse": "Y", "scale": 0.1}, {"padAxis": "RightY", "deadZone": 0.19}, {"touch": "Mouse Y"}]
    },
    "Mouse ScrollWheel": {
      "bindings": [{"mouse": "WheelY", "scale": 0.1}, {"touch": "Mouse ScrollWheel"}]
    }
  }
}
)json";
  // The text is checked at run time, not by the compiler: a stray comma here makes parse throw
  // before from_json is reached.
  return from_json(nlohmann::json::parse(kDefaults));
}

}  // namespace engine
