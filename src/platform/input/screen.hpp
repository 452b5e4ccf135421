#pragma once
// The screen: its size in pixels (the window's drawable size, or the headless
// default), the resolutions the device offers, and the cursor state.
#include <functional>
#include <vector>

namespace engine {

struct Resolution {
  int width = 1280;
  int height = 720;
  int refresh_rate = 60;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct Screen {
  int width = 1280;
  int height = 720;
  bool full_screen = false;
  // The device's list, in the device's order; the window backend fills it.
  std::vector<Resolution> resolutions{{1280, 720, 60}};
  // Mouse look hides and locks the cursor; the window backend applies it.
  bool cursor_locked = false;
  // A touch screen: a phone, or the desktop started with --touch. The
  // on-screen controls work either way; this tells the phone-only steps.
  bool touch_device = false;

  // The window backend installs this to resize; headless it just takes the size.
  std::function<void(int width, int height, bool full_screen)> on_resize_request;
  void set_resolution(int w, int h, bool full) {
    if (on_resize_request) {
      on_resize_request(w, h, full);
    } else {
      width = w;
      height = h;
      full_screen = full;
    }
  }
  Resolution current_resolution() const { return {width, height, 60}; }
};

}  // namespace engine
