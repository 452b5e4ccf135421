/*
 * Selects cameras for drawing and converts points between world, viewport and pixels. The screen
 * size and rect give pixel_rect(), which sets the aspect and so the projection;
 * world_to_screen_point() runs through both matrices, while screen_to_world_point() works back
 * from the field of view directly. Nothing is cached, so a changed field or transform counts from
 * the next call.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"
#include "platform/render/screen_size.hpp"

namespace engine {

void Camera::fields(Fields& f) {
  f("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)(
      "depth", depth)("renderingPath", renderingPath)("clearFlags", clearFlags)(
      "backgroundColor", backgroundColor)("cullingMask", cullingMask)("rect", rect);
}

namespace {
// Never holds UsePlayerSettings, since the setter turns that into Forward; actual_rendering_path()
// relies on this to return a concrete path.
RenderingPath g_default_path = RenderingPath::Forward;
}

RenderingPath default_rendering_path() { return g_default_path; }

void set_default_rendering_path(RenderingPath path) {
  g_default_path = path == RenderingPath::UsePlayerSettings ? RenderingPath::Forward : path;
}

RenderingPath Camera::actual_rendering_path() const {
  return renderingPath == RenderingPath::UsePlayerSettings ? default_rendering_path()
                                                           : renderingPath;
}

Camera* Camera::main() { return Engine::exists() ? main(current_scene()) : nullptr; }

Camera* Camera::main(const Scene& scene) {
  return scene.find_component<Camera>(
      [](const Camera& c) { return c.enabled() && c.object().compare_tag("MainCamera"); });
}

std::vector<Camera*> Camera::all_in_draw_order(const Scene& scene) {
  std::vector<Camera*> out;
  for (auto* c : scene.find_components<Camera>())
    if (c->enabled()) out.push_back(c);
  // A stable sort, so cameras of equal depth keep the order in which the scene listed them.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Vec4 Camera::pixel_rect() const {
  const Vec2 s = screen_size();
  // On a 1920 by 1080 screen, rect (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080), the right half.
  return {rect.x * s.x, rect.y * s.y, rect.z * s.x, rect.w * s.y};
}

float Camera::aspect() const {
  const Vec4 r = pixel_rect();
  // A viewport without height falls back to 1 instead of dividing by zero.
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::view_matrix() const {
  // Scale takes no part in what a camera sees; the Z flip turns +Z forward into GL's -Z.
  const Mat4 placement =
      glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip stands on the left because it must act after the point is in camera space.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(placement);
}

Mat4 Camera::projection_matrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::world_to_viewport_point(const Vec3& world) const {
  const Vec4 eye = view_matrix() * Vec4(world, 1);
  const Vec4 clip = projection_matrix() * eye;
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  const Vec2 ndc = Vec2(clip) / w;
  // Eye space looks along -Z, so the negated z is positive in front and negative behind the
  // camera.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::world_to_screen_point(const Vec3& world) const {
  const Vec3 v = world_to_viewport_point(world);
  const Vec4 r = pixel_rect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::screen_to_world_point(const Vec3& screen) const {
  // The point at distance z along forward whose projection is the pixel.
  const Vec4 r = pixel_rect();
  const Vec2 ndc{(screen.x - r.x) / r.z * 2 - 1, (screen.y - r.y) / r.w * 2 - 1};
  const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
  // With a 60 degree field of view and z = 10, the top edge lies about 5.77 above the axis. Local
  // z stays positive because objects face +Z.
  const Vec3 local{ndc.x * tan_half * aspect() * screen.z, ndc.y * tan_half * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

Ray Camera::screen_point_to_ray(const Vec3& screen) const {
  // screen.z is ignored; the two clip planes supply the depths, and they must differ for the
  // direction to have a length.
  const Vec3 near = screen_to_world_point({screen.x, screen.y, nearClipPlane});
  const Vec3 far = screen_to_world_point({screen.x, screen.y, farClipPlane});
  return {near, glm::normalize(far - near)};
}

ENGINE_REGISTER_COMPONENT(Camera);

}  // namespace engine
