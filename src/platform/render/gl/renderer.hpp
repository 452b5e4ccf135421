#pragma once
// The OpenGL 3.3 core renderer: the cameras in order (sky, lit meshes, instanced
// batches, lines, particles), then the interface and the overlay's draw list.
#include <memory>
#include <string>

namespace engine {
class Scene;
struct FrameList;
}  // namespace engine

namespace engine::gl {

struct FrameStats {
  long triangles = 0;
  int draw_calls = 0;
};

class Renderer {
 public:
  Renderer();  // needs a current context
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene into the back buffer of the given pixel size.
  FrameStats draw(Scene& scene, int width, int height);
  // A loading screen: the game's name and a bar filled to progress (0..1).
  void draw_loading(float progress, int width, int height, const std::string& title);
  // Writes the back buffer as a PNG; false when it cannot be written.
  bool screenshot(const std::string& path, int width, int height) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
