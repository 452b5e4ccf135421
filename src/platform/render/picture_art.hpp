#pragma once
// The game's generated pictures (no image files ship): the scope picture, the
// crosshair, a round dot. RGBA pixels by name; their sizes can go into the
// interface's picture table so layouts work headless too.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

struct PictureArt {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

// Null for a name that has no generated art (it draws as a plain tinted rectangle).
const PictureArt* picture_art(std::string_view name);
// Every generated picture's name and size.
void each_picture_size(const std::function<void(const char*, int, int)>& add);

}  // namespace engine
