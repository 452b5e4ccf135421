/*
 * Builds the list of what to draw. collect_frame takes the settings, sun and stars, then fills a
 * CameraView for each camera: collect_view culls and picks detail, the items are sorted by
 * distance, and group_items gathers them for instancing. The sort has to come before the grouping,
 * which takes item order as draw order and stores item indices. The list holds plain pointers to
 * scene components, so it is good only while those live.
 */
#include "platform/render/frame_list.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frustum.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particles.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/render/star_field.hpp"

namespace engine {

namespace {

Vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The first three columns are the model's axes in world space, so the longest of them is how far
// uneven scaling can stretch a radius.
float largest_scale(const Mat4& model) {
  return std::max(
      {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

// How far detail reaches in this view compared with a 60-degree one.
float zoom(const Camera& cam) {
  // A 60-degree view gives 1; a 30-degree one gives 0.577 / 0.268, about 2.15, so a draw distance
  // of 100 reaches 215.
  return std::tan(glm::radians(30.0f)) / std::tan(glm::radians(cam.fieldOfView) / 2);
}

// The quality level's draw distance in this view: 0 none, else farther with a zoom.
float draw_reach(const Camera& cam) {
  const float d = current_quality().drawDistance;
  return d > 0 ? d * zoom(cam) : 0;
}

// Culls by bounding sphere and draw distance and appends the item only if both pass; the result
// tells the caller whether to mark the object seen. The view's camera and eye must be set by then.
bool add_if_seen(CameraView& v, const Frustum& f, std::shared_ptr<const Mesh> mesh,
                 const Mat4& model, const Vec4& color, bool unlit) {
  if (!mesh || mesh->positions.empty()) return false;
  const Vec3 center = Vec3(model * Vec4(mesh->bounds.center(), 1));
  const float scale = largest_scale(model);
  const float radius = glm::length(mesh->bounds.extents()) * scale;
  if (!f.sees_sphere(center, radius)) return false;
  // From the nearest side: a large mesh keeps its detail where it comes close.
  const float near = std::max(0.0f, glm::length(center - v.eye) - radius);
  if (const float reach = draw_reach(*v.camera); reach > 0 && near > reach) return false;
  const float detail = current_quality().modelDetail;
  // Dividing by the scale turns world distance into mesh units: 100 away at scale 2, with zoom and
  // detail 1, counts as 50. The floor keeps a zero scale from dividing by zero.
  mesh = detail_at(mesh, near / (std::max(scale, 1e-6f) * zoom(*v.camera) * detail));
  v.triangles += mesh->triangle_count();
  v.items.push_back({std::move(mesh), model, color, unlit, glm::length(center - v.eye)});
  return true;
}

void collect_view(const Scene& scene, CameraView& v, std::uint64_t drawing) {
  const Camera& cam = *v.camera;
  const Frustum frustum(v.projection * v.view);
  for (auto* r : scene.find_components<MeshRenderer>()) {
    if (!r->enabled() || !cam.draws_layer(r->object().layer())) continue;
    if (auto* filter = r->object().get_component<MeshFilter>())
      if (add_if_seen(v, frustum, filter->shared_mesh(), r->transform().local_to_world(),
                      to_vec4(r->color), r->unlit))
        r->object().mark_seen(drawing);
  }
  // Models covering less than these shares of the view's height are drawn
  // coarse, or with coarse small parts.
  constexpr float kCoarseBelow = 0.1f, kMediumBelow = 0.4f;
  // Half the view's height at distance 1, so radius / (distance * half_view) is the model's share
  // of the height. With modelDetail 1, radius 1 at distance 10 in a 60-degree view gives 0.17,
  // hence the medium mesh; at 20 it gives 0.087, the coarse one.
  const float half_view = std::tan(glm::radians(cam.fieldOfView) / 2);
  for (auto* m : scene.find_components<ModelRenderer>()) {
    if (!m->enabled() || !cam.draws_layer(m->object().layer())) continue;
    const Mat4 model = m->transform().local_to_world();
    auto mesh = m->shared_mesh();
    if (!mesh) continue;
    const float radius = glm::length(mesh->bounds.extents()) * largest_scale(model);
    const float distance = glm::length(Vec3(model * Vec4(mesh->bounds.center(), 1)) - v.eye);
    const float share =
        radius * current_quality().modelDetail / std::max(distance * half_view, 1e-6f);
    if (share < kCoarseBelow)
      mesh = m->shared_mesh(Detail::Coarse);
    else if (share < kMediumBelow)
      mesh = m->shared_mesh(Detail::Medium);
    if (add_if_seen(v, frustum, std::move(mesh), model, to_vec4(m->tint), false))
      m->object().mark_seen(drawing);
  }
  for (auto* b : scene.find_components<InstancedMesh>()) {
    if (!b->enabled() || !b->mesh || b->placements.empty()) continue;
    if (!cam.draws_layer(b->object().layer())) continue;
    if (!frustum.sees_box(b->bounds.min, b->bounds.max)) continue;
    // The box's nearest point to the eye, or the eye itself when it is inside, making the distance
    // 0.
    const Vec3 nearest = glm::clamp(v.eye, b->bounds.min, b->bounds.max);
    const float near = glm::length(nearest - v.eye);
    const QualityLevel& q = current_quality();
    const float max_distance = b->maxDistance * (b->detail ? q.detailDistance : 1);
    if (b->maxDistance > 0 && near > max_distance) continue;
    if (const float reach = draw_reach(cam); reach > 0 && near > reach) continue;
    // Placements are scattered in random order, so a leading share thins them evenly.
    const auto all = static_cast<long>(b->placements.size());
    // Rounded, so a small batch can vanish: 3 placements at density 0.1 give 0.
    const long shown = b->detail ? std::lround(double(all) * q.detailDensity) : all;
    if (shown <= 0) continue;
    const Mesh* mesh = detail_at(b->mesh, near / (zoom(cam) * q.modelDetail)).get();
    v.triangles += static_cast<long>(mesh->triangle_count()) * shown;
    v.batches.push_back({b, mesh, static_cast<int>(shown)});
  }
  // Software GL pays for every point: past the cap, further emitters wait their turn.
  for (auto* p : scene.find_components<ParticleSystem>()) {
    if (!p->enabled() || p->particles().empty() || !cam.draws_layer(p->object().layer())) continue;
    const int n = static_cast<int>(p->particles().size());
    // Emitters are taken whole or not at all, and a later, smaller one may still fit: after 300,
    // one of 150 is skipped but one of 100 brings the count to 400.
    if (v.particle_count + n > kMaxParticlesOnScreen) continue;
    v.particle_count += n;
    v.particles.push_back(p);
  }
  for (auto* l : scene.find_components<LineRenderer>())
    if (l->enabled() && l->visible() && cam.draws_layer(l->object().layer())) v.lines.push_back(l);
}

}  // namespace

const std::shared_ptr<const Mesh>& detail_at(const std::shared_ptr<const Mesh>& mesh,
                                             float distance) {
  // Every threshold is compared with the same full distance, not added up: with 15 and 40, a
  // distance of 30 stops at the second copy and 50 reaches the third. A threshold of 0 ends the
  // walk.
  const std::shared_ptr<const Mesh>* m = &mesh;
  while ((*m)->coarser && (*m)->coarser_beyond > 0 && distance > (*m)->coarser_beyond)
    m = &(*m)->coarser;
  return *m;
}

// A counting sort in three passes: give each item a group and count it, turn counts into starting
// offsets, then write item indices in order. Opaque items A, B, A give groups of 2 and 1 starting
// at 0 and 2, and `grouped` {0, 2, 1}; were B see-through, there would be three groups of one.
void group_items(CameraView& v) {
  v.groups.clear();
  v.grouped.clear();
  // The group of each item, and the open group of each mesh and way of drawing.
  std::vector<int> group_of(v.items.size());
  std::unordered_map<const Mesh*, int> open[2];
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    const DrawItem& item = v.items[i];
    const bool alone = item.color.w < 1;
    int* g = nullptr;
    if (alone) {
      // Later items of any mesh stay behind it.
      open[0].clear();
      open[1].clear();
    } else {
      g = &open[item.unlit].try_emplace(item.mesh.get(), -1).first->second;
    }
    if (!g || *g < 0) {
      if (g) *g = static_cast<int>(v.groups.size());
      group_of[i] = static_cast<int>(v.groups.size());
      v.groups.push_back({0, 0});
    } else {
      group_of[i] = *g;
    }
    ++v.groups[group_of[i]].count;
  }
  int first = 0;
  for (DrawGroup& g : v.groups) {
    g.first = first;
    first += g.count;
    // Reused below as the write position; it ends back at the full count.
    g.count = 0;
  }
  v.grouped.resize(v.items.size());
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    DrawGroup& g = v.groups[group_of[i]];
    v.grouped[g.first + g.count++] = static_cast<int>(i);
  }
}

FrameList collect_frame(Scene& scene) {
  FrameList frame;
  frame.settings = render_settings(scene);
  frame.sun = Light::sun(scene);
  const std::uint64_t drawing = scene.begin_drawing();
  for (auto* s : scene.find_components<StarField>())
    if (s->enabled()) frame.stars = s;
  for (Camera* cam : Camera::all_in_draw_order(scene)) {
    CameraView v;
    v.camera = cam;
    v.view = cam->view_matrix();
    v.projection = cam->projection_matrix();
    v.eye = cam->transform().position();
    collect_view(scene, v, drawing);
    // Near first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(v.items.begin(), v.items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    group_items(v);
    frame.views.push_back(std::move(v));
  }
  auto lamps = Light::local_lights(scene);
  if (!frame.views.empty()) {
    // The first camera drawn decides which lamps stay when there are more than kMaxLamps; the
    // stable sort keeps equally distant ones in the order found.
    const Vec3 eye = frame.views.front().eye;
    std::stable_sort(lamps.begin(), lamps.end(), [&](const Light* a, const Light* b) {
      return glm::length(a->transform().position() - eye) <
             glm::length(b->transform().position() - eye);
    });
  }
  if (lamps.size() > kMaxLamps) lamps.resize(kMaxLamps);
  frame.lamps = std::move(lamps);
  return frame;
}

}  // namespace engine
