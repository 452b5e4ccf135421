#include "platform/render/screen_size.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace engine {

namespace {
std::function<Vec2()>& source() {
  static std::function<Vec2()> s;
  return s;
}
}  // namespace

Vec2 screen_size() {
  if (auto& s = source()) return s();
  // Headless, the cameras share the interface's screen, resolution changes included.
  if (Engine::exists()) return {screen().width, screen().height};
  return {1280, 720};
}

void set_screen_size_source(std::function<Vec2()> s) { source() = std::move(s); }

}  // namespace engine
