/*
 * Owns the SDL window and its OpenGL context, from start-up to SDL_Quit. The constructor does not
 * throw: it stops at the first failure and leaves the reason in error_, while sdl_, window_ and
 * context_ record how far it got. The destructor uses those marks to undo just the steps that were
 * taken.
 */
#include "app/sdl_window.hpp"

#include "app/keep_libraries.hpp"

namespace app {

SdlWindow::SdlWindow(const char* title, int width, int height) {
  // Sound opens its own subsystem later, controllers theirs after the first frame.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // Set before the window is made, so the destructor gives the subsystems back even if a later
  // step fails.
  sdl_ = true;
  // SDL reads these attributes when it creates the window and context, so they have to come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = SDL_GetError();
    return;
  }
  keep_libraries_loaded();  // the GL driver is loaded by now
  // Software GL reports no v-sync yet swaps unsynced; the runner paces frames then.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
}

SdlWindow::~SdlWindow() {
  // The context and window must go while the video subsystem is still up.
  close();
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

// Clearing the pointers makes a second call, such as the destructor's, do nothing.
void SdlWindow::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

// Drawable pixels, not window units: on a display scaled by 2, a window 800 wide can report 1600.
int SdlWindow::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void SdlWindow::set_full_screen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The desktop flag includes the bit of plain full screen, so this is true for both kinds.
bool SdlWindow::full_screen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::set_full_screen_size(int width, int height) {
  SDL_DisplayMode wanted{}, mode{};
  wanted.w = width;
  wanted.h = height;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // If no mode fits or it cannot be set, full screen at the desktop's own size is used instead.
  if (display < 0 || !SDL_GetClosestDisplayMode(display, &wanted, &mode) ||
      SDL_SetWindowDisplayMode(window_, &mode) != 0) {
    set_full_screen(true);
    return;
  }
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
}

// One size may appear several times with different refresh rates. The list is empty if the display
// is unknown.
std::vector<engine::Resolution> SdlWindow::display_modes() const {
  std::vector<engine::Resolution> out;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int n = display < 0 ? 0 : SDL_GetNumDisplayModes(display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
  }
  return out;
}

void SdlWindow::set_mouse_captured(bool captured) {
  if (static_cast<bool>(SDL_GetRelativeMouseMode()) != captured)
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::start_controllers() {
  // A failed start leaves controllers_ false, so a later call tries again.
  if (controllers_ || !sdl_) return;
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

}  // namespace app
