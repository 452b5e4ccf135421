/*
 * Turns a font file into a glyph atlas on the GPU, and text bytes into the code points to look up
 * in it. bake reads and rasterises without GL, so prepare can run it on a worker; load takes that
 * result, or bakes on the spot, and only then makes the texture. load therefore needs a current GL
 * context. The job map, guarded by its mutex, is shared between fonts.
 */
#include "platform/render/gl/font.hpp"

#include <stb/stb_truetype.h>

#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/log.hpp"

namespace engine::gl {

namespace {
constexpr int kAtlas = 512;
}

Font::Baked Font::bake(const char* path) {
  Baked out;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), {}};
  if (ttf.empty()) {
    log_warning(std::string("font not found: ") + path);
    return out;
  }
  out.alpha.resize(kAtlas * kAtlas);
  // 224 characters from code 32 up, so a glyph's index is its code minus 32: 'A' is 65 - 32 = 33.
  std::array<stbtt_bakedchar, 224> baked{};
  if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakedSize, out.alpha.data(), kAtlas, kAtlas, 32, 224,
                           baked.data()) == 0) {
    log_warning("font atlas too small");
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf.data(), 0);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  out.ascent = asc * scale;
  // desc is negative below the baseline, so subtracting it adds the depth.
  out.line_height = (asc - desc + gap) * scale;
  for (std::size_t i = 0; i < baked.size(); ++i) {
    const auto& b = baked[i];
    // Offsets from the baseline; the layout's pen sits on the top line, so add the ascent.
    out.glyphs[i] = {{b.xoff, b.yoff + out.ascent},
                     {float(b.x1 - b.x0), float(b.y1 - b.y0)},
                     {b.x0 / float(kAtlas), b.y0 / float(kAtlas)},
                     {b.x1 / float(kAtlas), b.y1 / float(kAtlas)},
                     b.xadvance};
  }
  out.ok = true;
  return out;
}

struct Font::Prepared {
  std::mutex mutex;
  std::map<std::string, std::future<Baked>> jobs;
};

Font::Prepared& Font::prepared() {
  static Prepared p;
  return p;
}

void Font::prepare(const char* path) {
  Prepared& p = prepared();
  std::lock_guard lock(p.mutex);
  // The worker holds its own copy of the path, as the caller's pointer may be gone before it runs.
  p.jobs.try_emplace(path, std::async(std::launch::async,
                                      [path = std::string(path)] { return bake(path.c_str()); }));
}

Font::Baked Font::prepared_or_baked(const char* path) {
  Prepared& p = prepared();
  std::future<Baked> job;
  {
    std::lock_guard lock(p.mutex);
    // The job is taken out under the lock but waited for after it, so a slow bake does not hold up
    // other callers here. Once taken it is gone, and a later load of the path bakes again unless
    // it was prepared anew.
    if (auto it = p.jobs.find(path); it != p.jobs.end()) {
      job = std::move(it->second);
      p.jobs.erase(it);
    }
  }
  return job.valid() ? job.get() : bake(path);
}

bool Font::load(const char* path) {
  Baked baked = prepared_or_baked(path);
  if (!baked.ok) return false;
  ascent_ = baked.ascent;
  line_height_ = baked.line_height;
  glyphs_ = baked.glyphs;
  // Coverage only: one shader serves text and pictures, and the atlas takes a
  // quarter of the memory.
  texture_ = make_coverage_texture(kAtlas, kAtlas, baked.alpha.data());
  loaded_ = true;
  return true;
}

Texture make_coverage_texture(int width, int height, const unsigned char* coverage) {
  Texture t = make_texture();
  glBindTexture(GL_TEXTURE_2D, t.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of one byte a texel need not be padded
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A texel of 255 reads as (1, 1, 1, 1) and one of 0 as (1, 1, 1, 0).
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // GL's default minifying filter needs mipmaps, and only level 0 is uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

std::u32string decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A bad lead byte, or a sequence cut off by the end, gives one '?' and moves on a single byte.
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for C3 A9 it is 0x3f >> 1, leaving 3, and (3 << 6) |
    // 0x29 is 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine::gl
