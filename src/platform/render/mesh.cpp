/*
 * Builds flat-shaded triangle meshes, both the stock primitives and shapes assembled by callers.
 * Triangles share no vertices: each adds three positions, one normal and one colour, and those
 * three lists must stay in step. quad() and lathe() go through triangle(), while append() copies a
 * placed mesh in directly. build() then moves the data out, measures the bounds and gives the mesh
 * its id. Stock primitives are built once and shared; tapered cylinders are made anew on each
 * call.
 */
#include "platform/render/mesh.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace engine {

namespace {

// Atomic, so meshes built on different threads still get different ids. Counting starts at 1, so
// build() does not hand out 0 first.
std::atomic<std::uint64_t> g_next_mesh_id{1};

// The order of the corners decides which way the normal points. A triangle without area has no
// direction and gets kUp, since dividing by zero length would put NaN into the lighting.
Vec3 face_normal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 0 ? n / len : kUp;
}

void grow(Bounds& b, const Vec3& p, bool first) {
  if (first) {
    b.min = b.max = p;
  } else {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
}

// Clamping comes first because a value beyond 1 would wrap round in a byte. Rounding goes to the
// nearest step: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Rgba8 to_rgba8(const Vec4& c) { return {channel(c.x), channel(c.y), channel(c.z), channel(c.w)}; }

Vec4 to_vec4(const Rgba8& c) { return Vec4(c.r, c.g, c.b, c.a) / 255.0f; }

void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  mesh_.positions.insert(mesh_.positions.end(), {a, b, c});
  mesh_.face_normals.push_back(face_normal(a, b, c));
  mesh_.face_colors.push_back(to_rgba8(color_));
}

// Counts triangles on top of those already held, with three positions but one normal and one
// colour for each.
void MeshBuilder::reserve(std::size_t triangles) {
  mesh_.positions.reserve(mesh_.positions.size() + triangles * 3);
  mesh_.face_normals.reserve(mesh_.face_normals.size() + triangles);
  mesh_.face_colors.reserve(mesh_.face_colors.size() + triangles);
}

// Split along the diagonal from a to c, so the corners must go round the edge in order. If they do
// not lie in one plane, the halves get different normals and shade differently.
void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void MeshBuilder::append(const Mesh& mesh, const Mat4& placement) {
  // The inverse transpose keeps normals at right angles to their faces under uneven scaling, where
  // the plain matrix would tilt them. The placement must be invertible, so no axis may be scaled
  // to zero.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (std::size_t t = 0; t < static_cast<std::size_t>(mesh.triangle_count()); ++t) {
    for (std::size_t i = t * 3; i < t * 3 + 3; ++i)
      mesh_.positions.push_back(Vec3(placement * Vec4(mesh.positions[i], 1)));
    mesh_.face_normals.push_back(glm::normalize(normal_matrix * mesh.face_normals[t]));
    // The current colour tints the mesh's own face colours; white keeps them unchanged.
    mesh_.face_colors.push_back(to_rgba8(color_ * to_vec4(mesh.face_color(t))));
  }
}

// Turns a profile of (radius, height) points round the y axis. Listed from bottom to top, the
// points give faces whose normals point outwards; the reverse order turns them inwards. Segments
// must be above zero.
void MeshBuilder::lathe(const std::vector<Vec2>& profile, int segments) {
  const float step = glm::two_pi<float>() / segments;
  auto at = [&](const Vec2& p, int s) {
    const float a = step * s;
    return Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
  };
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = at(profile[r], s), b0 = at(profile[r], s + 1);
      const Vec3 c = at(profile[r + 1], s + 1), d = at(profile[r + 1], s);
      // At radius 0 the two corners of a ring fall together on the axis, so one triangle of the
      // pair would have no area. Skipping it leaves a clean fan at tips and end caps.
      if (profile[r].x > 0) triangle(a, d, b0);
      if (profile[r + 1].x > 0) triangle(b0, d, c);
    }
  }
}

std::shared_ptr<Mesh> MeshBuilder::build() {
  auto out = std::make_shared<Mesh>(std::move(mesh_));
  // Starts the builder afresh for another mesh. The current colour is not part of the mesh and
  // carries over.
  mesh_ = Mesh{};
  // Kept for the mesh's life (the GPU copy is rebuilt from it), so without the growth slack.
  out->positions.shrink_to_fit();
  out->face_normals.shrink_to_fit();
  out->face_colors.shrink_to_fit();
  for (std::size_t i = 0; i < out->positions.size(); ++i)
    grow(out->bounds, out->positions[i], i == 0);
  out->id = g_next_mesh_id++;
  return out;
}

namespace {

void build_cube(MeshBuilder& b) {
  const float h = 0.5f;
  auto v = [h](int x, int y, int z) { return Vec3(x * h, y * h, z * h); };
  b.quad(v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1), v(1, -1, -1));  // front (-Z)
  b.quad(v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1), v(-1, -1, 1));      // back (+Z)
  b.quad(v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1), v(-1, -1, -1));  // left
  b.quad(v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1));      // right
  b.quad(v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1));      // top
  b.quad(v(-1, -1, 1), v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1));  // bottom
}

std::vector<Vec2> sphere_profile(float radius, float y0, float y1, int rings, float start,
                                 float end) {
  std::vector<Vec2> p;
  for (int i = 0; i <= rings; ++i) {
    const float t = start + (end - start) * static_cast<float>(i) / rings;
    const float a = glm::pi<float>() * (t - 0.5f);
    p.push_back({radius * std::cos(a), radius * std::sin(a) + (t < 0.5f ? y0 : y1)});
  }
  // The cosine at the poles comes out as a tiny number instead of zero. Snapping it to 0 lets
  // lathe() recognise the axis and drop the empty triangles there.
  p.front().x = p.front().x < 1e-4f ? 0 : p.front().x;
  p.back().x = p.back().x < 1e-4f ? 0 : p.back().x;
  return p;
}

// Few sides: models are made of many primitives and fifty animals share the
// screen; fewer still for the far copies.
void build_primitive(MeshBuilder& b, Primitive p, Detail detail) {
  const bool coarse = detail == Detail::Coarse;
  const int kSides = coarse ? 4 : 8, rings = coarse ? 3 : 5;
  switch (p) {
    case Primitive::Cube:
      build_cube(b);
      break;
    case Primitive::Sphere:
      b.lathe(sphere_profile(0.5f, 0, 0, rings, 0, 1), kSides);
      break;
    case Primitive::Cylinder:
      b.lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, kSides);
      break;
    case Primitive::Capsule: {
      auto low = sphere_profile(0.5f, -0.5f, 0.5f, 3, 0, 0.5f);
      auto high = sphere_profile(0.5f, -0.5f, 0.5f, 3, 0.5f, 1);
      low.insert(low.end(), high.begin(), high.end());
      b.lathe(low, kSides);
      break;
    }
    case Primitive::Cone:
      b.lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, kSides);
      break;
    case Primitive::Plane:
      b.quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
      break;
    case Primitive::Quad:  // faces -Z, towards a camera looking along +Z
      b.quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      break;
  }
}

constexpr std::array<std::pair<std::string_view, Primitive>, 7> kNames{{
    {"cube", Primitive::Cube},
    {"sphere", Primitive::Sphere},
    {"cylinder", Primitive::Cylinder},
    {"capsule", Primitive::Capsule},
    {"cone", Primitive::Cone},
    {"plane", Primitive::Plane},
    {"quad", Primitive::Quad},
}};

}  // namespace

std::shared_ptr<const Mesh> primitive_mesh(Primitive p, Detail detail) {
  if (detail == Detail::Medium) detail = Detail::Full;
  // Built on first use, all at once, and shared by every caller afterwards. The enum values serve
  // as indices, so Full and Coarse must stay 0 and 1, and the primitives must number below the
  // size of kNames.
  static const auto meshes = [] {
    std::array<std::array<std::shared_ptr<const Mesh>, kNames.size()>, 2> out;
    for (const Detail d : {Detail::Full, Detail::Coarse})
      for (std::size_t i = 0; i < kNames.size(); ++i) {
        MeshBuilder b;
        build_primitive(b, kNames[i].second, d);
        out[static_cast<int>(d)][static_cast<int>(kNames[i].second)] = b.build();
      }
    return out;
  }();
  return meshes[static_cast<int>(detail)][static_cast<int>(p)];
}

// The taper is the top radius as a share of the bottom one: 0.6 gives 0.3 above 0.5. Zero or less
// brings the top to a point.
std::shared_ptr<Mesh> tapered_cylinder_mesh(float taper, Detail detail) {
  const float top = 0.5f * std::max(0.0f, taper);
  MeshBuilder b;
  // Far away the ends are left open: limbs overlap at their joints, which hide them.
  if (detail == Detail::Coarse)
    b.lathe({{0.5f, -0.5f}, {top, 0.5f}}, 4);
  else
    b.lathe({{0, -0.5f}, {0.5f, -0.5f}, {top, 0.5f}, {0, 0.5f}}, 8);
  return b.build();
}

std::optional<Primitive> primitive_from_name(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes outside ASCII can have. Names match in any case, so "Cube" finds the cube.
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& [n, p] : kNames)
    if (n == lower) return p;
  return std::nullopt;
}

}  // namespace engine
