#pragma once
// Triangle meshes for flat-shaded drawing. Every triangle has its own three
// corners and one normal and colour for the whole face, so no shader needs
// derivatives to look faceted, and a face costs a third of per-corner copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/bounds.hpp"
#include "platform/core/math.hpp"

namespace engine {

// A face's colour, 8 bits a channel: what the screen shows, in a quarter of the room
// of four floats. The GPU reads the same bytes.
struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};
Rgba8 to_rgba8(const Vec4& c);  // clamped to 0..1
Vec4 to_vec4(const Rgba8& c);

struct Mesh {
  std::vector<Vec3> positions;     // three a triangle
  std::vector<Vec3> face_normals;  // one a triangle
  std::vector<Rgba8> face_colors;  // one a triangle (none: white), times the renderer's colour
  Bounds bounds;
  // Unique per built mesh, so a GPU cache can tell meshes apart after reuse of addresses.
  std::uint64_t id = 0;
  // Drawn instead farther than coarser_beyond (mesh units, seen at a 60-degree
  // field of view; a zoomed view keeps the detail longer). 0: no coarser copy.
  std::shared_ptr<const Mesh> coarser;
  float coarser_beyond = 0;
  bool two_sided = false;  // thin blades: both faces drawn from one triangle

  int triangle_count() const { return static_cast<int>(positions.size() / 3); }
  Rgba8 face_color(std::size_t triangle) const {
    return triangle < face_colors.size() ? face_colors[triangle] : Rgba8{};
  }
};

// Builds a flat-shaded mesh triangle by triangle. Triangles wind clockwise seen
// from outside (the left-handed world: +X right, +Y up, +Z away from the viewer).
class MeshBuilder {
 public:
  void set_color(const Color& c) { color_ = Vec4(c.r, c.g, c.b, c.a); }
  void triangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  // Appends another mesh moved by a matrix, in the current colour times its own.
  void append(const Mesh& mesh, const Mat4& placement);
  // A surface of revolution around Y through (radius, height) points, bottom to
  // top; a zero radius closes it at that end.
  void lathe(const std::vector<Vec2>& profile, int segments);
  std::size_t vertex_count() const { return mesh_.positions.size(); }
  // Room for this many more triangles, when the count is known beforehand.
  void reserve(std::size_t triangles);
  std::shared_ptr<Mesh> build();

 private:
  Mesh mesh_;
  Vec4 color_{1};
};

enum class Primitive { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

// Unit-sized primitives centred on the origin (a cube of side 1, a sphere of
// diameter 1, a cylinder 1 high, a plane of 10 x 10 facing +Y), low-poly and shared.
// Coarse: the fewest faces that still read as the shape, for far copies.
// Medium is for models (their large parts full, the small ones coarse); a
// primitive asked for it is drawn full.
enum class Detail { Full = 0, Coarse = 1, Medium = 2 };
std::shared_ptr<const Mesh> primitive_mesh(Primitive p, Detail detail = Detail::Full);
// A cylinder whose top is `taper` times as wide as its base (legs, necks, trunks,
// tails); 1 is the plain cylinder. The coarse copy has open ends. Built anew on each call.
std::shared_ptr<Mesh> tapered_cylinder_mesh(float taper, Detail detail = Detail::Full);
std::optional<Primitive> primitive_from_name(std::string_view name);

}  // namespace engine
