/*
 * Paints registered pictures on demand and keeps the pixels. Recipes and painted results sit in
 * separate maps under one mutex, so sizes can be listed without painting anything. Painters and
 * the listing callback run with that mutex held and must not call back in here.
 */
#include "platform/render/picture_art.hpp"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Recipe {
  int width = 0, height = 0;
  PicturePainter paint = nullptr;
};

struct Gallery {
  std::mutex mutex;
  std::map<std::string, Recipe, std::less<>> recipes;
  std::map<std::string, PictureArt, std::less<>> painted;
};

Gallery& gallery() {
  static Gallery g;
  return g;
}

}  // namespace

void register_picture_art(std::string name, int width, int height, PicturePainter paint) {
  Gallery& g = gallery();
  std::lock_guard lock(g.mutex);
  // Forgets the old pixels so the new painter gets used; pointers handed out earlier for this name
  // end here. Must come before the name is moved from.
  g.painted.erase(name);
  g.recipes[std::move(name)] = {width, height, paint};
}

const PictureArt* picture_art(std::string_view name) {
  // Each painted on first use: the scope picture alone is megabytes, and a
  // hunt may never zoom.
  Gallery& g = gallery();
  std::lock_guard lock(g.mutex);
  const auto recipe = g.recipes.find(name);
  if (recipe == g.recipes.end() || !recipe->second.paint) return nullptr;
  if (auto it = g.painted.find(name); it != g.painted.end()) return &it->second;
  const Recipe& r = recipe->second;
  PictureArt a{r.width, r.height, std::vector<std::uint8_t>(std::size_t(r.width) * r.height * 4)};
  r.paint(a);
  // Map nodes don't move, so the returned pointer survives later insertions.
  return &g.painted.emplace(recipe->first, std::move(a)).first->second;
}

void each_picture_size(const std::function<void(const char*, int, int)>& add) {
  Gallery& g = gallery();
  std::lock_guard lock(g.mutex);
  for (const auto& [name, r] : g.recipes) add(name.c_str(), r.width, r.height);
}

}  // namespace engine
