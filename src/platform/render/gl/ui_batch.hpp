#pragma once
// Two-dimensional quads over the picture: interface panels, pictures, text and
// the overlay's draw list. Pixels with the origin at the top left.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/gl/font.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine::gl {

class UiBatch {
 public:
  UiBatch();
  // The interface font baked ahead on a worker, before any GL (see Font::prepare).
  static void prepare_font();
  void begin(Vec2 screen);
  // A picture by name (generated art) or, for an unknown name, a plain rectangle.
  void picture(Vec2 min, Vec2 max, std::string_view name, const Vec4& color, float fill = 1);
  void rect(Vec2 min, Vec2 max, const Vec4& color) {
    quad(min, max, {0, 0}, {1, 1}, color, white_.get());
  }
  void text(Vec2 min, Vec2 max, std::string_view text, float size, TextAnchor anchor,
            const Vec4& color);
  void end();

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  // Quads in a row with one texture, drawn with one call.
  struct Run {
    GLuint texture;
    GLsizei first, count;
  };
  void quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, const Vec4& color, GLuint texture);
  GLuint picture_texture(std::string_view name);

  Program program_;
  Buffer buffer_;
  VertexArray vao_;
  Texture white_;
  Font font_;
  std::unordered_map<std::string, Texture> pictures_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  Vec2 screen_{1};
};

}  // namespace engine::gl
