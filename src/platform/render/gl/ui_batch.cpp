/*
 * Gathers a frame's two-dimensional quads in memory and draws them in one go. begin() sets the
 * screen size and empties the lists; picture(), rect() and text() all end in quad(), which appends
 * six vertices and extends or opens a run; end() uploads everything once and draws the runs in
 * order. What is added later therefore covers what was added earlier. Textures for named pictures
 * are made on first use and kept as long as the batch.
 */
#include "platform/render/gl/ui_batch.hpp"

#include <algorithm>

#include "platform/render/gl/shaders.hpp"
#include "platform/render/picture_art.hpp"

namespace engine::gl {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Texture upload(int w, int h, const std::uint8_t* rgba) {
  Texture t = make_texture();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps: without this line
  // the texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}
}  // namespace

UiBatch::UiBatch() : program_(shaders::kUiVertex, shaders::kUiFragment) {
  const std::uint8_t white = 255;
  white_ = make_coverage_texture(1, 1, &white);
  font_.load(kFontPath);
  buffer_ = make_buffer();
  vao_ = make_vertex_array();
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // The offsets 0, 8 and 16 follow Vertex: two floats of position, two of texture coordinates,
  // four of colour. Change them together with the struct and the locations in kUiVertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glBindVertexArray(0);
}

void UiBatch::prepare_font() { Font::prepare(kFontPath); }

void UiBatch::begin(Vec2 screen) {
  screen_ = screen;
  vertices_.clear();
  runs_.clear();
}

// Returns 0 for a name without art. That result is not stored, so an unknown name is looked up
// again on each call.
GLuint UiBatch::picture_texture(std::string_view name) {
  auto it = pictures_.find(std::string(name));
  if (it != pictures_.end()) return it->second.get();
  const PictureArt* art = picture_art(name);
  if (!art) return 0;
  return pictures_.emplace(std::string(name), upload(art->width, art->height, art->rgba.data()))
      .first->second.get();
}

void UiBatch::picture(Vec2 min, Vec2 max, std::string_view name, const Vec4& color, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0) return;
  // Filled pictures show their left part: health bars and gauges.
  const Vec2 cut{min.x + (max.x - min.x) * fill, max.y};
  const GLuint t = name.empty() ? 0 : picture_texture(name);
  // The texture is cut along with the rectangle, so the picture is cropped and not squeezed: from
  // x 100 to 300 with fill 0.25, the quad ends at 150 and shows u from 0 to 0.25.
  quad(min, cut, {0, 0}, {fill, 1}, color, t ? t : white_.get());
}

void UiBatch::text(Vec2 min, Vec2 max, std::string_view s, float size, TextAnchor anchor,
                   const Vec4& color) {
  if (!font_.loaded() || s.empty() || size <= 0) return;
  const int a = static_cast<int>(anchor);
  // Reads the anchor's number as a cell in a grid of three columns: 5 gives column 2 and row 1,
  // right-aligned at middle height. The order of the TextAnchor values must keep to this.
  const int column = a % 3, row = a / 3;
  std::vector<std::u32string> lines;
  std::u32string all = decode_utf8(s), line;
  for (char32_t c : all) {
    if (c == U'\n') {
      lines.push_back(std::exchange(line, {}));
    } else {
      line.push_back(c);
    }
  }
  // The last line has no newline to close it. Text ending in a newline thus gains an empty line,
  // which counts towards the block's height.
  lines.push_back(line);
  const float lh = font_.line_height(size);
  const float block = lh * static_cast<float>(lines.size());
  // Nothing is clipped or wrapped: a block taller than its box sticks out evenly at both ends when
  // centred.
  float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - block) / 2 : max.y - block;
  for (const auto& l : lines) {
    const float w = font_.width(l, size);
    const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - w) / 2 : max.x - w;
    font_.layout(l, size, [&](const GlyphQuad& g) {
      quad(Vec2(x, y) + g.min, Vec2(x, y) + g.max, g.uv_min, g.uv_max, color, font_.texture());
    });
    y += lh;
  }
}

void UiBatch::quad(Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, const Vec4& c, GLuint texture) {
  // Only neighbours with the same texture share a run. Merging across another texture would save
  // calls but change what covers what.
  if (runs_.empty() || runs_.back().texture != texture)
    runs_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0});
  runs_.back().count += 6;
  const Vertex v[6] = {{min.x, min.y, uv0.x, uv0.y, c.x, c.y, c.z, c.w},
                       {max.x, min.y, uv1.x, uv0.y, c.x, c.y, c.z, c.w},
                       {max.x, max.y, uv1.x, uv1.y, c.x, c.y, c.z, c.w},
                       {min.x, min.y, uv0.x, uv0.y, c.x, c.y, c.z, c.w},
                       {max.x, max.y, uv1.x, uv1.y, c.x, c.y, c.z, c.w},
                       {min.x, max.y, uv0.x, uv1.y, c.x, c.y, c.z, c.w}};
  vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
}

// One upload a frame: refilling a buffer that an earlier draw of the same frame
// still reads makes a software rasteriser finish everything drawn so far first.
void UiBatch::end() {
  if (vertices_.empty()) return;
  program_.use();
  program_.set("u_screen", screen_);
  program_.set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  // The order of the runs is the drawing order, so they must not be sorted by texture.
  for (const Run& r : runs_) {
    glBindTexture(GL_TEXTURE_2D, r.texture);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
  }
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
}

}  // namespace engine::gl
