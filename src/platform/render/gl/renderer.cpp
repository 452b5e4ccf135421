/*
 * Draws a whole frame: it collects the scene into a list, clears the target, renders each camera's
 * view, then lays widgets and GUI commands on top. Within a view the order is opaque meshes, sky
 * and stars, then blended lines and particles, and each step relies on the depth, blend and cull
 * state the one before leaves. Programs, buffers and the mesh cache live in one private struct and
 * are reused across frames. A loading screen and a screenshot can be made without a scene.
 * Everything here needs a current GL context, construction and destruction included.
 */
#include "platform/render/gl/renderer.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_list.hpp"
#include "platform/render/gl/mesh_cache.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl/shaders.hpp"
#include "platform/render/gl/ui_batch.hpp"
#include "platform/render/gl/widgets_pass.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particles.hpp"
#include "platform/render/sky_state.hpp"
#include "platform/render/star_field.hpp"
#include "platform/ui/gui.hpp"

namespace engine::gl {

namespace {

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

struct PointVertex {
  Vec3 position;
  Vec4 color;
  float size;
};

struct FlatVertex {
  Vec3 position;
  Vec4 color;
};

}  // namespace

struct Renderer::Impl {
  std::map<int, std::unique_ptr<Program>> lit_programs;
  Program sky{shaders::kSkyVertex, shaders::kSkyFragment};
  // Compiled on first use: many frames draw no points or lines.
  std::optional<Program> points_program, flat_program;
  MeshCache cache;
  UiBatch ui;
  // The core profile refuses to draw without a vertex array bound, even for a draw that reads no
  // attributes.
  VertexArray empty_vao = make_vertex_array();
  Buffer point_buffer = make_buffer();
  VertexArray point_vao = make_vertex_array();
  Buffer flat_buffer = make_buffer();
  VertexArray flat_vao = make_vertex_array();
  std::vector<Instance> instances;  // the view's grouped items, kept between frames
  Buffer instance_buffer = make_buffer();
  GLsizeiptr instance_bytes = 0;  // the most any view has needed
  FrameStats stats;
  bool depth_clear = false;  // nothing drawn since the frame's own clear

  // Records the two fixed vertex formats once. The arrays remember the buffer names, so later
  // uploads can replace the buffers' storage without pointing the attributes again.
  Impl() {
    glBindVertexArray(point_vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, point_buffer.get());
    const auto ps = static_cast<GLsizei>(sizeof(PointVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(PointVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(PointVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, ps,
                          reinterpret_cast<void*>(offsetof(PointVertex, size)));
    glBindVertexArray(flat_vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, flat_buffer.get());
    const auto fs = static_cast<GLsizei>(sizeof(FlatVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, fs,
                          reinterpret_cast<void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, fs,
                          reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
  }

  Program& points() {
    if (!points_program) points_program.emplace(shaders::kPointVertex, shaders::kPointFragment);
    return *points_program;
  }
  Program& flat() {
    if (!flat_program) flat_program.emplace(shaders::kFlatVertex, shaders::kFlatFragment);
    return *flat_program;
  }

  // The lit program for a fog mode (0: none), lamps or none, and whether they
  // light each pixel (only with lamps: without, both paths are the same).
  Program& lit(int fog, bool lamps, bool per_pixel) {
    // Folds the pixel flag away when there are no lamps, so the same program is not compiled twice
    // under two keys.
    per_pixel = per_pixel && lamps;
    // The fog mode takes the low two bits and must stay within 0 to 3. Fog mode 2 with lamps lit
    // per pixel gives 2 | 4 | 8 = 14.
    auto& p = lit_programs[fog | int(lamps) << 2 | int(per_pixel) << 3];
    if (!p) {
      std::string defines = "#define FOG_MODE " + std::to_string(fog) + "\n";
      if (lamps) defines += "#define LAMPS 1\n";
      if (per_pixel) defines += "#define PER_PIXEL 1\n";
      p = std::make_unique<Program>(shaders::kLitVertex, shaders::kLitFragment, defines);
    }
    return *p;
  }

  void set_lighting(Program& p, const SkyState& sky_state, const FrameList& f, const Vec3& eye) {
    p.use();
    p.set("u_eye", eye);
    p.set("u_sun_direction", sky_state.sun_direction);
    p.set("u_sun_color", sky_state.sun_color);
    p.set("u_ambient", sky_state.ambient);
    const auto& s = f.settings;
    p.set("u_fog", Vec4(s.fog ? static_cast<float>(s.fogMode) : 0.0f, s.fogDensity,
                        s.fogStartDistance, s.fogEndDistance));
    p.set("u_fog_color", sky_state.fog_color);
    // Lamps beyond the limit are ignored in list order, so the order of f.lamps decides which ones
    // shine.
    const int n = static_cast<int>(std::min<std::size_t>(f.lamps.size(), kMaxLamps));
    p.set("u_lamp_count", n);
    for (int i = 0; i < n; ++i) {
      const Light& l = *f.lamps[i];
      const std::string k = "[" + std::to_string(i) + "]";
      p.set(("u_lamp_position" + k).c_str(),
            Vec4(l.transform().position(), std::max(l.range, 0.01f)));
      p.set(("u_lamp_color" + k).c_str(), rgb(l.color) * l.intensity);
      // A point light shines all round; a spot within its cone, with a soft edge.
      const float half_cone =
          l.type == LightType::Spot
              ? std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f)) / 2)
              : -2.0f;
      // half_cone is a cosine: a 60 degree spot gives cos 30, about 0.87. The -2 of other lights
      // lies below every cosine, so no direction falls outside it.
      p.set(("u_lamp_spot" + k).c_str(), Vec4(glm::normalize(l.direction()), half_cone));
    }
  }

  // Runs after the meshes. Depth writes are switched off and stay off on return, which the stars
  // drawn next depend on; draw_view turns them back on.
  void draw_sky(const CameraView& v, const SkyState& s) {
    sky.use();
    sky.set("u_inverse_view_projection", glm::inverse(v.projection * v.view));
    sky.set("u_zenith", s.zenith);
    sky.set("u_horizon", s.horizon);
    sky.set("u_ground", s.ground);
    sky.set("u_sun_direction", s.sun_direction);
    sky.set("u_sun_glow", s.sun_glow);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Lets through a fragment at depth 1, the value a clear leaves, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the screen triangle winds the other way
    glBindVertexArray(empty_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    ++stats.draw_calls;
  }

  // Stars and particles share this path and its buffer, which is filled afresh on each call.
  // Blending and depth writes are left to the caller.
  void draw_points(const std::vector<PointVertex>& pts, const CameraView& v,
                   float pixels_per_unit) {
    if (pts.empty()) return;
    Program& p = points();
    p.use();
    p.set("u_view_projection", v.projection * v.view);
    p.set("u_pixels_per_unit", pixels_per_unit);
    glBindVertexArray(point_vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, point_buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pts.size() * sizeof(PointVertex)),
                 pts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(pts.size()));
    ++stats.draw_calls;
  }

  void draw_stars(const CameraView& v, StarField& field, float visibility, float ppu) {
    if (visibility <= 0.01f) return;
    std::vector<PointVertex> pts;
    // Keeps the stars inside the far plane, where clipping would otherwise remove them.
    const float r = v.camera->farClipPlane * 0.9f;
    glEnable(GL_BLEND);
    // Placed around the eye, so the stars do not shift as the camera moves. Each star's w scales
    // its opacity along with the overall visibility.
    for (const Vec4& s : field.stars())
      pts.push_back({v.eye + Vec3(s) * r, Vec4(1, 1, 0.95f, s.w * visibility), -2.0f});
    draw_points(pts, v, ppu);
  }

  // One upload a view for every group, a lone item's too; each group draws from its offset.
  void upload_instances(const CameraView& v) {
    // Records are laid down in group order, and draw_items must walk the groups in the same order
    // to find them.
    instances.clear();
    for (const DrawGroup& g : v.groups) {
      for (int k = g.first; k < g.first + g.count; ++k) {
        const DrawItem& item = v.items[v.grouped[k]];
        instances.push_back({item.model, item.color});
      }
    }
    if (instances.empty()) return;
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    // The storage grows to the largest view so far and never shrinks, so the orphaned buffers keep
    // a steady size.
    instance_bytes = std::max(instance_bytes, bytes);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer.get());
    // Orphaned: fresh storage while draws still queued read the last view's.
    glBufferData(GL_ARRAY_BUFFER, instance_bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  }

  void draw_group(const Mesh& mesh, int first_instance, int count) {
    GpuMesh& g = cache.instanced(mesh);
    glBindVertexArray(g.instanced.get());
    // The mesh's vertex array is shared by every group that draws it, so attributes 3-7 are
    // pointed again for each draw. GL 3.3 has no draw call that takes a first instance, hence the
    // byte offset: with 80-byte records, instance 5 starts at byte 400.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer.get());
    point_instance_attributes(std::size_t(first_instance) * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, g.index_type, nullptr, count);
  }

  // The view's items group by group in draw order, each tinted by its instance record.
  void draw_items(const CameraView& v, Program& lit) {
    upload_instances(v);
    // Colour comes from the instance records here, so the uniform tint is neutral.
    lit.set("u_tint", Vec4(1));
    // A running sum of the group sizes: groups of 3, 1 and 4 start at records 0, 3 and 4.
    int next_instance = 0;
    for (const DrawGroup& group : v.groups) {
      // The first item speaks for its whole group, so all items in a group must share the mesh and
      // the unlit flag.
      const DrawItem& item = v.items[v.grouped[group.first]];
      lit.set("u_unlit", item.unlit ? 1.0f : 0.0f);
      const bool two_sided = item.mesh->two_sided;
      if (two_sided) glDisable(GL_CULL_FACE);
      lit.set("u_two_sided", two_sided ? 1.0f : 0.0f);
      draw_group(*item.mesh, next_instance, group.count);
      next_instance += group.count;
      if (two_sided) glEnable(GL_CULL_FACE);
      ++stats.draw_calls;
    }
  }

  void draw_meshes(const CameraView& v, Program& lit) {
    lit.use();
    lit.set("u_view_projection", v.projection * v.view);
    draw_items(v, lit);
    if (v.batches.empty()) return;
    // Batches are always lit; this clears whatever the last item group left behind.
    lit.set("u_unlit", 0.0f);
    for (const BatchDraw& d : v.batches) {
      // Fetched before the vertex array is bound, because the cache may build one and leave none
      // bound.
      const BatchBinding g = cache.batch(*d.batch, *d.mesh);
      lit.set("u_tint", rgba(d.batch->color));
      glBindVertexArray(g.vao);
      if (d.mesh->two_sided) glDisable(GL_CULL_FACE);
      lit.set("u_two_sided", d.mesh->two_sided ? 1.0f : 0.0f);
      // Draws a prefix of the uploaded placements: with 500 uploaded and 200 asked for, the first
      // 200. The minimum keeps the draw from reading past the buffer.
      glDrawElementsInstanced(GL_TRIANGLES, g.count, g.index_type, nullptr,
                              std::min<GLsizei>(g.instances, d.instances));
      if (d.mesh->two_sided) glEnable(GL_CULL_FACE);
      ++stats.draw_calls;
    }
  }

  // Builds each segment as a flat ribbon turned towards the eye, gathers all lines into one list
  // and draws them in a single call. The vertices depend on the eye, so they are rebuilt for every
  // view.
  void draw_lines(const CameraView& v) {
    std::vector<FlatVertex> verts;
    for (LineRenderer* l : v.lines) {
      const auto pts = l->world_positions();
      // With no points the subtraction wraps, but the loop, its only user, does not run then or
      // for a single point.
      const float last = static_cast<float>(pts.size() - 1);
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The fraction goes by point number, not by length: of five points, the second segment
        // runs from 0.25 to 0.5.
        const float t0 = i / last, t1 = (i + 1) / last;
        auto lerp = [&](float t) {
          Vec4 c = rgba(l->startColor) * (1 - t) + rgba(l->endColor) * t;
          c.w *= l->fade();
          return c;
        };
        const Vec3 along = pts[i + 1] - pts[i];
        // Perpendicular to both the segment and the line to the eye, so the ribbon shows its full
        // width.
        Vec3 side = glm::cross(along, v.eye - pts[i]);
        // The cross product vanishes when two points coincide or the segment points straight at
        // the eye; normalising it would give NaN.
        if (glm::length(side) < 1e-6f) continue;
        // Half a unit each way, so a width of 0.2 puts the edges 0.1 either side of the line.
        side = glm::normalize(side) * 0.5f;
        const Vec3 a0 = pts[i] + side * (l->startWidth + (l->endWidth - l->startWidth) * t0);
        const Vec3 b0 = pts[i] - side * (l->startWidth + (l->endWidth - l->startWidth) * t0);
        const Vec3 a1 = pts[i + 1] + side * (l->startWidth + (l->endWidth - l->startWidth) * t1);
        const Vec3 b1 = pts[i + 1] - side * (l->startWidth + (l->endWidth - l->startWidth) * t1);
        const Vec4 c0 = lerp(t0), c1 = lerp(t1);
        // Two triangles that share the diagonal from a0 to b1.
        verts.insert(verts.end(), {{a0, c0}, {b0, c0}, {b1, c1}, {a0, c0}, {b1, c1}, {a1, c1}});
      }
    }
    if (verts.empty()) return;
    Program& p = flat();
    p.use();
    p.set("u_view_projection", v.projection * v.view);
    glBindVertexArray(flat_vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, flat_buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertex)),
                 verts.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glEnable(GL_CULL_FACE);
    ++stats.draw_calls;
  }

  void draw_particles(const CameraView& v, float ppu) {
    std::vector<PointVertex> pts;
    for (ParticleSystem* ps : v.particles)
      for (const Particle& p : ps->particles())
        pts.push_back({p.position, rgba(ps->color_at(p)), ps->size_at(p)});
    // Particles are still hidden by nearer meshes, but without depth writes they do not cut holes
    // in one another where they overlap.
    glDepthMask(GL_FALSE);
    draw_points(pts, v, ppu);
    glDepthMask(GL_TRUE);
  }

  // Renders one camera into its part of the target. Blending is off for the meshes and on for
  // everything translucent, and the scissor test is on only between entry and exit.
  void draw_view(const FrameList& f, const CameraView& v, const SkyState& sky_state, int width,
                 int height) {
    const Camera& cam = *v.camera;
    // The rect is in fractions of the target: (0.5, 0, 0.5, 1) on 1920 by 1080 is the right half,
    // 960 pixels wide from x = 960.
    const Vec4 r = cam.rect * Vec4(width, height, width, height);
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.z), GLsizei(r.w));
    // glClear ignores the viewport, so only the scissor keeps this camera's clear out of the other
    // views.
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.z), GLsizei(r.w));
    glEnable(GL_SCISSOR_TEST);
    // A depth clear also obeys the depth mask, so writes must be on before it.
    glDepthMask(GL_TRUE);
    // Pixels covered by one unit at distance 1: a view 1080 high with a 90 degree field gives 1080
    // / 2 = 540.
    const float ppu = r.w / (2 * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    // A second clear of a clean buffer costs a whole pass of memory in software.
    const bool full = r.x <= 0 && r.y <= 0 && r.z >= width && r.w >= height;
    // Only the frame's first view can skip its clear, and only if it covers the whole target.
    // Later views find depth written by the ones before.
    const GLbitfield depth = depth_clear && full ? 0 : GL_DEPTH_BUFFER_BIT;
    depth_clear = false;
    switch (cam.clearFlags) {
      case ClearFlags::Skybox:
        // Colour is left alone here, since the sky pass later paints every pixel the meshes left
        // uncovered.
        if (depth) glClear(depth);
        break;
      case ClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | depth);
        break;
      case ClearFlags::Depth:
        if (depth) glClear(depth);
        break;
      // Depth from earlier views stays, so what they drew can still hide this view's meshes.
      case ClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Opaque first and unblended: blending makes every pixel read back the colour.
    glDisable(GL_BLEND);
    const int fog = f.settings.fog ? static_cast<int>(f.settings.fogMode) : 0;
    const bool per_pixel = cam.lights_per_pixel();
    // One program for items and batches: a second would cost a compile and its memory.
    Program& program = lit(fog, !f.lamps.empty(), per_pixel);
    set_lighting(program, sky_state, f, v.eye);
    draw_meshes(v, program);
    if (cam.clearFlags == ClearFlags::Skybox) {
      // After the ground: the sky fills only the pixels nothing else covered.
      draw_sky(v, sky_state);
      if (f.stars) draw_stars(v, *f.stars, sky_state.star_visibility, ppu);
      // Puts back the depth writes that the sky pass turned off.
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
    }
    glEnable(GL_BLEND);
    draw_lines(v);
    draw_particles(v, ppu);
    // Left on, it would confine the overlay to the last camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    stats.triangles += v.triangles;
  }

  // Draws in pixels over the finished views, with depth and culling off. Widgets go into the batch
  // first, then the GUI commands in list order.
  void draw_overlay(int width, int height, Scene& scene) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ui.begin({float(width), float(height)});
    draw_widgets(scene, ui, float(height));
    // Without an engine there is no service to ask, so only the widgets are drawn.
    if (Engine::exists()) {
      if (const DrawList* list = Engine::current().services().find<DrawList>()) {
        for (const DrawCommand& c : list->commands()) {
          const Vec2 min{c.rect.x, c.rect.y},
              max{c.rect.x + c.rect.width, c.rect.y + c.rect.height};
          if (c.kind == DrawCommand::Kind::Picture) {
            ui.picture(min, max, c.content, rgba(c.color));
          } else {
            // The colours multiply, so a command colour with alpha 0.5 halves the style's own
            // opacity.
            ui.text(min, max, c.content, float(c.style.fontSize), c.style.alignment,
                    rgba(c.style.textColor) * rgba(c.color));
          }
        }
      }
    }
    ui.end();
    glEnable(GL_CULL_FACE);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can destroy Impl only where the type is complete.
Renderer::~Renderer() = default;

// The first clear covers the whole target, so areas no camera reaches show a darkened horizon
// colour. Render state is set anew each time, since the previous frame or a loading screen may
// have left it otherwise.
FrameStats Renderer::draw(Scene& scene, int width, int height) {
  Impl& m = *impl_;
  m.stats = {};
  const FrameList f = collect_frame(scene);
  const SkyState sky_state = sky_for(f);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(sky_state.horizon.x * 0.5f, sky_state.horizon.y * 0.5f, sky_state.horizon.z * 0.5f,
               1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m.depth_clear = true;
  // Meshes wind clockwise seen from outside; the view's Z flip keeps that on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);
  for (const CameraView& v : f.views) m.draw_view(f, v, sky_state, width, height);
  m.draw_overlay(width, height, scene);
  glBindVertexArray(0);
  // After all views, so that everything they drew carries this frame's stamp before old entries
  // are dropped.
  m.cache.end_frame();
  return m.stats;
}

// Sets the state it needs itself, so it can run before any frame has been drawn.
void Renderer::draw_loading(float progress, int width, int height, const std::string& title) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.05f, 0.07f, 0.06f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  UiBatch& ui = impl_->ui;
  const Vec2 size{float(width), float(height)};
  ui.begin(size);
  ui.text({0, size.y * 0.4f}, {size.x, size.y * 0.5f}, title, 48, TextAnchor::MiddleCenter,
          {0.9f, 0.85f, 0.7f, 1});
  const Vec2 bar_min{size.x * 0.3f, size.y * 0.6f}, bar_max{size.x * 0.7f, size.y * 0.6f + 12};
  ui.rect(bar_min, bar_max, {0.2f, 0.22f, 0.2f, 1});
  // The fill is clamped so it stays within its track: on a screen 1000 wide the track spans 300 to
  // 700, and progress 0.5 ends it at 500.
  ui.rect(bar_min,
          {bar_min.x + (bar_max.x - bar_min.x) * std::clamp(progress, 0.0f, 1.0f), bar_max.y},
          {0.8f, 0.65f, 0.3f, 1});
  ui.end();
}

// Reads the back buffer, whose contents are undefined after a swap, so call it between drawing and
// swapping.
bool Renderer::screenshot(const std::string& path, int width, int height) const {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
  // By default GL pads rows to four bytes: at width 5 a 15-byte row would take 16 and the read
  // would overrun the tightly sized vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; PNG's top down.
  const std::size_t stride = std::size_t(width) * 3;
  std::vector<unsigned char> rows(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + (height - 1 - y) * stride, stride, rows.data() + y * stride);
  return stbi_write_png(path.c_str(), width, height, 3, rows.data(), int(stride)) != 0;
}

}  // namespace engine::gl
