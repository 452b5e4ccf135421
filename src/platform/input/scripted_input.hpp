#pragma once
// A scripted input source for tests and scenarios: presses and holds virtual
// buttons and keys for a number of frames, moves the pointer, clicks and touches.
// Each input stage it feeds its due events into the input service first.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/device_event.hpp"

namespace engine {

class Input;

class ScriptedInput {
 public:
  // Held from the next input stage for frames frames, released in the frame after.
  void press_button(const std::string& name, int frames = 1);
  void hold_button(const std::string& name);  // until release_button
  void release_button(const std::string& name);
  void press_key(KeyCode key, int frames = 1);
  void hold_key(KeyCode key);
  void release_key(KeyCode key);
  void press_mouse(int button, int frames = 1);
  // An axis held at value (raw and eased alike) for frames frames.
  void set_axis(const std::string& name, float value, int frames = 1);
  void clear_axis(const std::string& name);

  void move_pointer(Vec2 position);  // bottom-left origin, pixels
  void move_mouse(Vec2 delta);       // relative motion for the next frame (mouse look)
  void scroll(float notches);
  // Mouse button 0 down at position in the next frame, up in the one after.
  void click(Vec2 position);
  // A finger down at position for frames frames, lifted in the frame after.
  void tap(Vec2 position, int frames = 1, int touch_id = 0);

  // Any device event, delivered at the next input stage.
  // (Built in place: GCC 12 misreads a moved variant holding a string.)
  template <class E>
  void feed(E event) {
    due_.emplace_back(std::in_place_type<E>, std::move(event));
  }
  bool idle() const;

  // Called by the input service at the start of each input stage.
  void apply(Input& input);

 private:
  struct Timed {
    int frames_left;
    std::function<void(Input&)> release;
  };
  std::vector<DeviceEvent> due_;
  std::vector<std::function<void(Input&)>> actions_;
  std::vector<Timed> timed_;
  Vec2 pointer_{0};
};

}  // namespace engine
