#pragma once
// The interface font: DejaVu Sans baked once into a texture atlas (Latin-1).
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/gl/gl_handle.hpp"

namespace engine::gl {

struct GlyphQuad {
  Vec2 min, max;  // pixels, top-left origin, relative to the pen
  Vec2 uv_min, uv_max;
};

class Font {
 public:
  static constexpr float kBakedSize = 32;
  // Bakes the file's atlas on a worker, for the next load of that path to take: the
  // window's start has it done while the GL context comes up.
  static void prepare(const char* path);
  // False (and a warning) when the file cannot be read: text is then skipped.
  bool load(const char* path);
  bool loaded() const { return loaded_; }
  GLuint texture() const { return texture_.get(); }

  // Lays out one line at a font size; calls out(quad) per visible glyph, returns the width.
  template <class Out>
  float layout(std::u32string_view text, float size, Out&& out) const;
  float width(std::u32string_view text, float size) const {
    return layout(text, size, [](const GlyphQuad&) {});
  }
  float ascent(float size) const { return ascent_ * size / kBakedSize; }
  float line_height(float size) const { return line_height_ * size / kBakedSize; }

 private:
  struct Glyph {
    Vec2 offset, size, uv_min, uv_max;
    float advance = 0;
  };
  // The atlas's coverage and the metrics, before GL: any thread may bake one.
  struct Baked {
    bool ok = false;
    std::vector<unsigned char> alpha;
    std::array<Glyph, 224> glyphs{};
    float ascent = 0, line_height = 0;
  };
  static Baked bake(const char* path);
  struct Prepared;  // bakes under way, by path
  static Prepared& prepared();
  static Baked prepared_or_baked(const char* path);

  bool loaded_ = false;
  Texture texture_;
  std::array<Glyph, 224> glyphs_{};  // code points 32..255
  float ascent_ = 0, line_height_ = 0;
};

// One byte a texel read as white with the coverage in alpha, clamped at its edges:
// the font's atlas, and the interface's plain white, so that both draw with one
// texture state and software GL builds one pixel routine for them, not two.
Texture make_coverage_texture(int width, int height, const unsigned char* coverage);

std::u32string decode_utf8(std::string_view s);

template <class Out>
float Font::layout(std::u32string_view text, float size, Out&& out) const {
  const float k = size / kBakedSize;
  float x = 0;
  for (char32_t c : text) {
    if (c < 32 || c > 255) c = '?';
    const Glyph& g = glyphs_[c - 32];
    if (g.size.x > 0)
      out(GlyphQuad{Vec2(x, 0) + g.offset * k, Vec2(x, 0) + (g.offset + g.size) * k, g.uv_min,
                    g.uv_max});
    x += g.advance * k;
  }
  return x;
}

}  // namespace engine::gl
