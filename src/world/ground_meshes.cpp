// The low-poly meshes that dress the hunting grounds: a pine, a broadleaf
// tree, a rock and a tuft of grass, each standing on its origin, registered in
// the engine's mesh library for the scene's GeneratedWorld to scatter.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_library.hpp"

namespace game {

namespace {

using namespace engine;

// A ring of n faces from radius r0 at y0 to r1 at y1; r1 = 0 closes it as a cone.
void frustum_ring(MeshBuilder& b, float r0, float r1, float y0, float y1, int n) {
  b.lathe({{r0, y0}, {r1, y1}}, n);
}

// A trunk of the given sides (none: 0) under a crown of rough balls (few faces:
// there are many trees), in two greens.
std::shared_ptr<Mesh> broadleaf(int trunk, int sides, int balls) {
  MeshBuilder b;
  b.set_color({0.38f, 0.26f, 0.16f, 1});
  if (trunk) frustum_ring(b, 0.3f, 0.2f, 0, 3.0f, trunk);
  const std::vector<Vec2> ball{{0, -0.5f}, {0.5f, -0.12f}, {0.42f, 0.28f}, {0, 0.5f}};
  MeshBuilder crown;
  crown.lathe(ball, sides);
  const auto blob = crown.build();
  const struct {
    Vec3 at, size;
    float yaw;
    Color color;
  } blobs[] = {{{0, 4.2f, 0}, {4.2f, 3.4f, 4.2f}, 0, {0.27f, 0.45f, 0.2f, 1}},
               {{0.9f, 3.4f, 0.5f}, {2.8f, 2.4f, 2.8f}, 25, {0.33f, 0.5f, 0.22f, 1}},
               {{-0.8f, 3.6f, -0.6f}, {2.6f, 2.2f, 2.6f}, 40, {0.24f, 0.41f, 0.18f, 1}}};
  for (int i = 0; i < balls; ++i) {
    const auto& c = blobs[i];
    b.set_color(c.color);
    b.append(*blob, glm::translate(Mat4(1), c.at) * glm::rotate(Mat4(1), glm::radians(c.yaw), kUp) *
                        glm::scale(Mat4(1), c.size));
  }
  return b.build();
}

// Farther than this a tree is drawn with fewer sides, and farther still without its trunk.
constexpr float kCoarseTreeBeyond = 45, kFarTreeBeyond = 110;

std::shared_ptr<const Mesh> tree_mesh() {
  static const auto m = [] {
    auto pine = [](int trunk, int sides) {
      MeshBuilder b;
      b.set_color({0.4f, 0.27f, 0.15f, 1});
      if (trunk) frustum_ring(b, 0.25f, 0.18f, 0, 2.2f, trunk);
      b.set_color({0.16f, 0.36f, 0.17f, 1});
      frustum_ring(b, 2.0f, 0, 1.6f, 5.0f, sides);
      b.set_color({0.2f, 0.42f, 0.2f, 1});
      frustum_ring(b, 1.5f, 0, 3.6f, 7.0f, sides);
      return b.build();
    };
    auto full = pine(5, 6), coarse = pine(3, 5);
    coarse->coarser = pine(0, 4);
    coarse->coarser_beyond = kFarTreeBeyond;
    full->coarser = std::move(coarse);
    full->coarser_beyond = kCoarseTreeBeyond;
    return full;
  }();
  return m;
}

std::shared_ptr<const Mesh> broadleaf_mesh() {
  static const auto m = [] {
    auto full = broadleaf(5, 6, 3), coarse = broadleaf(3, 4, 3);
    coarse->coarser = broadleaf(0, 4, 1);
    coarse->coarser_beyond = kFarTreeBeyond;
    full->coarser = std::move(coarse);
    full->coarser_beyond = kCoarseTreeBeyond;
    return full;
  }();
  return m;
}

std::shared_ptr<const Mesh> rock_mesh() {
  static const auto m = [] {
    MeshBuilder b;
    b.set_color({0.5f, 0.48f, 0.45f, 1});
    const Vec3 top{0, 0.9f, 0};
    const int n = 5;
    for (int i = 0; i < n; ++i) {
      const float a0 = glm::two_pi<float>() * i / n, a1 = glm::two_pi<float>() * (i + 1) / n;
      const Vec3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)};
      const Vec3 m0 = p0 * 0.7f + Vec3(0, 0.6f, 0), m1 = p1 * 0.7f + Vec3(0, 0.6f, 0);
      b.quad(p0, m0, m1, p1);
      b.triangle(m0, top, m1);
    }
    return b.build();
  }();
  return m;
}

std::shared_ptr<const Mesh> grass_mesh() {
  static const auto m = [] {
    MeshBuilder b;
    // Five thin blades leaning out from the middle; the batch draws both faces.
    for (int i = 0; i < 5; ++i) {
      const float a = glm::two_pi<float>() * i / 5 + 0.4f * i;
      const Vec3 out{std::cos(a), 0, std::sin(a)}, side{-out.z * 0.045f, 0, out.x * 0.045f};
      const Vec3 root = out * 0.06f, tip = out * 0.22f + Vec3(0, 0.38f + 0.05f * (i % 3), 0);
      b.set_color(i % 2 ? Color{0.36f, 0.5f, 0.21f, 1} : Color{0.44f, 0.56f, 0.26f, 1});
      b.triangle(root - side, tip, root + side);
    }
    auto blades = b.build();
    blades->two_sided = true;
    return blades;
  }();
  return m;
}

const bool registered = [] {
  register_mesh("Pine", tree_mesh);
  register_mesh("Broadleaf", broadleaf_mesh);
  register_mesh("Rock", rock_mesh);
  register_mesh("Grass", grass_mesh);
  return true;
}();

}  // namespace

}  // namespace game
