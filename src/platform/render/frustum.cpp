/*
 * Takes the view volume's planes from a view-projection matrix and tests spheres and boxes against
 * them, rejecting only what lies wholly behind one plane.
 */
#include "platform/render/frustum.hpp"

namespace engine {

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix combined (Gribb and Hartmann); glm is column-major.
  const Mat4 t = glm::transpose(m);
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals make the dot product a true distance, which sees_sphere compares with the radius.
  for (auto& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::sees_sphere(const Vec3& c, float r) const {
  for (const auto& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

bool Frustum::sees_box(const Vec3& min, const Vec3& max) const {
  for (const auto& p : planes_) {
    const Vec3 n(p);
    // The corner farthest along the normal: if it is behind, so is the whole box.
    const Vec3 far{n.x >= 0 ? max.x : min.x, n.y >= 0 ? max.y : min.y, n.z >= 0 ? max.z : min.z};
    if (glm::dot(n, far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace engine
