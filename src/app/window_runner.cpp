#include "app/window_runner.hpp"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/game_boot.hpp"
#include "app/sdl_input.hpp"
#include "app/sdl_window.hpp"
#include "app/session_recording.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/sdl/sdl_mixer_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/device/address_opener.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/dbus/desktop_notifications.hpp"
#include "platform/input/input.hpp"
#include "platform/render/gl/renderer.hpp"
#include "platform/render/gl/ui_batch.hpp"
#include "platform/render/screen_size.hpp"
#include "platform/ui/ui_service.hpp"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetFrame = 1.0 / 60;

struct ControllerCloser {
  void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using Controller = std::unique_ptr<SDL_GameController, ControllerCloser>;

// What the window does with the frame's events besides feeding them to the input model.
struct WindowState {
  bool quit = false;
  // The hunt asks for the mouse; it is taken at the first click into the world,
  // not on a button, so a panel shown as the hunt starts stays usable. Escape
  // gives it back.
  bool captured = false;
  bool screenshot_asked = false;
  // The application is paused while the window is minimised or unfocused; only
  // changes reach the game, so a launch's first focus is no resume.
  bool focused = true;
  bool minimised = false;
  bool paused = false;
  std::vector<Controller> controllers;
};

void follow_window_state(const SDL_WindowEvent& w, engine::Engine& engine, WindowState& st) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      st.focused = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      st.focused = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      st.minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      st.minimised = false;
      break;
    default:
      return;
  }
  const bool paused = st.minimised || !st.focused;
  if (paused == st.paused) return;
  st.paused = paused;
  engine.set_paused(paused);
}

// Before the first frame: notifications are delivered at a frame's end, so the
// presenter asks for the session bus on the main thread, once the window is open:
// SDL talks to the bus as it opens the window, and two threads on the bus's shared
// connection can deadlock.
void show_notifications(const Options& options) {
  engine::notifications().set_presenter(
      engine::make_desktop_notifications({options.window_title, options.icon}));
}

// What the desktop offers the device services besides notifications: its address
// opener and its clipboard.
void connect_desktop_services() {
  engine::address_opener().set_launcher(engine::open_with_desktop_opener);
  engine::clipboard().set_backend(
      [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

void handle_event(const SDL_Event& e, SdlWindow& window, engine::Engine& engine, WindowState& st) {
  switch (e.type) {
    case SDL_QUIT:
      st.quit = true;
      break;
    case SDL_WINDOWEVENT:
      follow_window_state(e.window, engine, st);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) window.set_full_screen(!window.full_screen());
      if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) st.captured = false;
      if (e.key.keysym.scancode == SDL_SCANCODE_F12) st.screenshot_asked = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && !st.captured &&
          engine::input().screen().cursor_locked) {
        const engine::Vec2 at{float(e.button.x), float(window.height() - e.button.y)};
        st.captured = !engine::ui().takes_press_at(at);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(e.cdevice.which))
        st.controllers.emplace_back(SDL_GameControllerOpen(e.cdevice.which));
      break;
    default:
      break;
  }
  if (auto ev = to_device_event(e, window.width(), window.height())) engine::input().feed(*ev);
}

// Everything the game does before its first frame that touches no SDL, once the
// sounds are read and their device's opener made: the settings store and input
// map, the recording, then the scene, whose file is read meanwhile. It runs on a
// worker while the window opens. False when the start failed and said so; a
// recording that cannot be written throws.
bool start_game(engine::Engine& engine, const Options& options, std::uint64_t seed,
                SessionRecorder*& recorder) {
  // The scene's file and the boot need nothing of each other: the boot runs beside,
  // and the file is read here, on the thread that builds the scene, which then
  // reuses the memory of the parse. A failed read is thrown at the load, as ever.
  std::future<bool> booted =
      std::async(std::launch::async, boot_after_sounds, std::ref(engine), std::cref(options));
  const std::filesystem::path scene = main_scene_path(options);
  std::promise<engine::Json> read;
  try {
    read.set_value(engine::read_json_file(scene));
  } catch (...) {
    read.set_exception(std::current_exception());
  }
  if (!booted.get()) return false;
  recorder = start_recording(engine, options.record, scene.string(), seed, options.frame_time);
  connect_desktop_services();
  load_scene(engine, scene, read.get_future());
  return true;
}

void sync_screen(SdlWindow& window, engine::Screen& screen) {
  screen.width = window.width();
  screen.height = window.height();
  screen.full_screen = window.full_screen();
}

// Sleeps off what is left of a 60th of a second when the driver does not pace swaps.
void pace(Clock::time_point frame_start) {
  const auto target = frame_start + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(kTargetFrame));
  const auto now = Clock::now();
  if (now < target) std::this_thread::sleep_until(target - std::chrono::microseconds(500));
  while (Clock::now() < target) {
  }
}

}  // namespace

int run_window(const Options& options) {
  const auto started = Clock::now();
  engine::gl::UiBatch::prepare_font();
  // Made once the scene is loading; first, so that it takes SDL down last.
  std::optional<SdlWindow> window;
  // Between the window and the engine: the sound device closes beside the engine's
  // teardown and is waited for before the window takes SDL down.
  std::optional<engine::sdl::BackgroundClose> closing_sound;
  const std::uint64_t seed = options.seed.value_or(1);
  engine::Engine engine({.headless = false, .seed = seed});
  // The sound device's opener is made here, before the worker below starts: it starts
  // a thread, and a thread started while the window loads the GL driver waits for the
  // driver's mapping to be done. The menu's music and click are made first: they are
  // the first sounds heard.
  boot_sounds(options);
  std::promise<bool> sdl_up;
  engine::audio().set_backend(engine::sdl::open_device_audio_in_background(
      engine::loaded_sounds(), {"Intro", "ButtonPress", "Day Ambience"},
      sdl_up.get_future().share()));
  // The game starts while the window opens, the renderer starts and the loading
  // picture is shown: those touch only SDL and GL, the game touches neither until
  // the scene is drawn, and the screen is left alone until the scene is in.
  SessionRecorder* recorder = nullptr;
  std::future<bool> loading = std::async(std::launch::async, start_game, std::ref(engine),
                                         std::cref(options), seed, std::ref(recorder));
  window.emplace(options.window_title.c_str(), 1280, 720);
  sdl_up.set_value(window->ok());
  if (!window->ok()) {
    loading.wait();  // nothing goes while the game may use it
    std::fprintf(stderr, "sniper-hunt: no window: %s\n", window->error().c_str());
    return 1;
  }
  std::unique_ptr<engine::gl::Renderer> renderer;
  try {
    renderer = std::make_unique<engine::gl::Renderer>();
    // Only while the scene is still loading: one already in goes straight to its frame.
    if (loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      renderer->draw_loading(0, window->width(), window->height(), options.window_title);
      window->swap();
    }
    if (!loading.get()) return 1;
    show_notifications(options);
  } catch (const std::exception& e) {
    if (loading.valid()) loading.wait();
    std::fprintf(stderr, "sniper-hunt: %s\n", e.what());
    return 1;
  }
  engine::Screen& screen = engine::input().screen();
  sync_screen(*window, screen);
  screen.resolutions = window->display_modes();
  screen.on_resize_request = [&](int w, int h, bool full) {
    if (full) {
      window->set_full_screen_size(w, h);
      return;
    }
    window->set_full_screen(false);
    window->resize(w, h);
  };
  engine::set_screen_size_source([&] { return engine::Vec2(screen.width, screen.height); });

  // Screenshot runs step a fixed time per frame, so the picture is the same every run.
  const bool scripted = !options.screenshot.empty() && options.frames;
  const long frames = options.frames.value_or(-1);
  WindowState st;
  bool shot_failed = false;
  auto last = Clock::now();
  for (long frame = 1; !st.quit && !engine.quit_requested(); ++frame) {
    const auto frame_start = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e, *window, engine, st);
    sync_screen(*window, screen);
    if (!screen.cursor_locked) st.captured = false;
    window->set_mouse_captured(st.captured);
    const double dt =
        scripted ? options.frame_time : std::chrono::duration<double>(frame_start - last).count();
    last = frame_start;
    engine.step(dt);
    renderer->draw(engine.scene(), window->width(), window->height());
    if (frame == 1)
      engine::log_info(
          "first frame after " +
          std::to_string(
              std::chrono::duration<double, std::milli>(Clock::now() - started).count()) +
          " ms");
    const bool last_frame = frame == frames;
    if ((last_frame || st.screenshot_asked) && !options.screenshot.empty()) {
      // The frame number lets a script wait for frames rather than for seconds.
      if (renderer->screenshot(options.screenshot, window->width(), window->height())) {
        engine::log_info("screenshot of frame " + std::to_string(frame) + ": " +
                         options.screenshot);
      } else {
        engine::log_error("could not write " + options.screenshot);
        shot_failed = true;
      }
      st.screenshot_asked = false;
    }
    // The run ends with this frame: the sound device drains while it goes up.
    if (last_frame || engine.quit_requested())
      closing_sound.emplace(engine::audio().take_backend());
    window->swap();
    if (last_frame) break;
    if (frame == 1) window->start_controllers();
    if (!scripted && !window->vsync()) pace(frame_start);
  }
  if (!closing_sound) closing_sound.emplace(engine::audio().take_backend());
  std::string record_error;
  const bool recorded = !recorder || recorder->save(record_error);
  if (!recorded) std::fprintf(stderr, "sniper-hunt: %s\n", record_error.c_str());
  // The scene's teardown and the store's flush touch neither SDL nor GL, so they run
  // on a worker while the renderer, context and window close, and the sound device
  // drains meanwhile too.
  std::future<void> shutting = std::async(std::launch::async, shut_down, std::ref(engine));
  renderer.reset();
  window->close();
  shutting.get();
  engine::set_screen_size_source({});
  // A screenshot asked for and not written is a failed run, for the scripts that wait on it.
  return shot_failed || !recorded ? 1 : 0;
}

}  // namespace app
