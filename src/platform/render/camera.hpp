#pragma once
// A camera: what the renderer draws from, and the conversions between the
// world and the screen (screen points in pixels, origin at the bottom left).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/render/ray.hpp"

namespace engine {

class Scene;

// How a camera lights its picture. Vertex-lit lights the lamps and torches at
// the corners of each face (cheap under software GL, coarse on large faces);
// the other paths light them at every pixel. The sun, ambient and fog look the
// same on both, so a frame without lamps costs the same either way.
enum class RenderingPath {
  UsePlayerSettings = -1,  // the application's default
  VertexLit = 0,
  Forward = 1,
  DeferredLighting = 2,
  DeferredShading = 3
};

// The application's default path, taken by cameras set to UsePlayerSettings
// (per-pixel unless the application says otherwise; setting UsePlayerSettings
// itself puts that back).
RenderingPath default_rendering_path();
void set_default_rendering_path(RenderingPath path);

// What the camera paints before its objects: the sky, one colour, or only a
// cleared depth (the rifle's camera over the view camera).
enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // lower draws first
  RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int cullingMask = -1;
  Vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height

  void fields(Fields& f) override;

  // The path the renderer draws this camera with: renderingPath, or the default.
  RenderingPath actual_rendering_path() const;
  bool lights_per_pixel() const { return actual_rendering_path() != RenderingPath::VertexLit; }

  // The first enabled camera on an active object tagged "MainCamera", if any.
  static Camera* main();
  static Camera* main(const Scene& scene);
  // Enabled cameras of active objects, lowest depth first, creation order for ties.
  static std::vector<Camera*> all_in_draw_order(const Scene& scene);

  // The camera's viewport in pixels: x, y, width, height.
  Vec4 pixel_rect() const;
  float aspect() const;
  bool draws_layer(int layer) const {
    return (static_cast<LayerMask>(cullingMask) & Layers::bit(layer)) != 0;
  }

  // World to the camera's eye space of OpenGL (looking along -Z).
  Mat4 view_matrix() const;
  Mat4 projection_matrix() const;

  // x, y in pixels; z the distance in front of the camera along its forward axis.
  Vec3 world_to_screen_point(const Vec3& world) const;
  Vec3 screen_to_world_point(const Vec3& screen) const;
  Vec3 world_to_viewport_point(const Vec3& world) const;
  // From the near plane through the pixel, unit direction.
  Ray screen_point_to_ray(const Vec3& screen) const;
  Ray screen_point_to_ray(const Vec2& screen) const { return screen_point_to_ray(Vec3(screen, 0)); }
};

}  // namespace engine
