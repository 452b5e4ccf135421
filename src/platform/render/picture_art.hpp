#pragma once
// Generated pictures (no image files ship): RGBA pixels by name, painted on
// first use by the painter the game registered for the name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PictureArt {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

using PicturePainter = void (*)(PictureArt&);
// Registers (or replaces) the painter of a picture of the given size; safe
// from static initialisers.
void register_picture_art(std::string name, int width, int height, PicturePainter paint);

// Null for a name that has no generated art (it draws as a plain tinted rectangle).
const PictureArt* picture_art(std::string_view name);
// Every generated picture's name and size.
void each_picture_size(const std::function<void(const char*, int, int)>& add);

}  // namespace engine
