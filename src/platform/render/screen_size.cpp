#include "platform/render/screen_size.hpp"

namespace engine {

namespace {
std::function<Vec2()>& source() {
  static std::function<Vec2()> s;
  return s;
}
}  // namespace

Vec2 screen_size() {
  if (auto& s = source()) return s();
  return {1280, 720};
}

void set_screen_size_source(std::function<Vec2()> s) { source() = std::move(s); }

}  // namespace engine
