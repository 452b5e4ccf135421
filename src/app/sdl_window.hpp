#pragma once
// The game's window: SDL with an OpenGL 3.3 core context, owned here and freed once.
#include <epoxy/gl.h>
// epoxy first: it must own the GL declarations before any SDL header.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input/screen.hpp"

namespace app {

class SdlWindow {
 public:
  SdlWindow(const char* title, int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* get() const { return window_; }
  int width() const;  // drawable pixels
  int height() const;
  bool vsync() const { return vsync_; }

  void swap() { SDL_GL_SwapWindow(window_); }
  void set_full_screen(bool on);
  bool full_screen() const;
  void resize(int width, int height);
  // Full screen at the display's mode nearest this size (the desktop's own when none is near).
  void set_full_screen_size(int width, int height);
  // The modes of the window's display, in the display's order.
  std::vector<engine::Resolution> display_modes() const;
  // Relative mouse mode: hidden cursor, unbounded look deltas.
  void set_mouse_captured(bool captured);
  // Game controllers, once: their scan is left until the first picture is up.
  // Those already plugged in arrive as added-device events.
  void start_controllers();
  // The context and the window go; SDL stays up until the destructor. Drawing ends here.
  void close();

 private:
  bool sdl_ = false;
  bool controllers_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  std::string error_;
};

}  // namespace app
