/*
 * Supplies the meshes behind the drawable components. A MeshFilter resolves to a custom or
 * primitive mesh, a ModelRenderer merges its parts through build_model_mesh and shares the result
 * between equal models, and an InstancedMesh keeps one mesh with its placements, world bounds and
 * version.
 */
#include "platform/render/mesh_renderer.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void MeshFilter::fields(Fields& f) { f("mesh", mesh); }

// A custom mesh wins over the name. The name is resolved on each call, so a changed name shows at
// the next one; an unknown name gives null.
std::shared_ptr<const Mesh> MeshFilter::shared_mesh() const {
  if (custom_) return custom_;
  const auto p = primitive_from_name(mesh);
  return p ? primitive_mesh(*p) : nullptr;
}

void MeshRenderer::fields(Fields& f) { f("color", color)("unlit", unlit); }

void ModelPart::fields(Fields& f) {
  f("shape", shape)("position", position)("rotation", rotation)("scale", scale)("color", color)(
      "taper", taper)("nearOnly", nearOnly);
}

namespace {
float largest(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

std::shared_ptr<const Mesh> build_model_mesh(const std::vector<ModelPart>& parts, Detail detail) {
  // Far away, parts smaller than a twelfth of the model (eyes, bolts, tines)
  // vanish; at middle distances they and the legs, tails and horns (under a
  // third) take coarse faces while heads and bodies keep theirs.
  float reach = 0;
  // A part at distance 2 with scale 1 reaches 2.5. Coarse then drops parts smaller than about
  // 0.21, and Medium gives coarse faces to those under about 0.83.
  for (const auto& part : parts)
    reach = std::max(reach, glm::length(part.position) + largest(part.scale) / 2);
  MeshBuilder b;
  for (const auto& part : parts) {
    const float size = largest(part.scale);
    if (detail == Detail::Coarse && (size < reach / 12 || part.nearOnly)) continue;
    const auto p = primitive_from_name(part.shape);
    if (!p) {
      log_warning("model part with unknown shape '" + part.shape + "'");
      continue;
    }
    // Applied right to left: scale, rotate, then move. Scaling first keeps the stretch along the
    // part's own axes.
    const Mat4 placement = glm::translate(Mat4(1), part.position) *
                           glm::mat4_cast(euler_degrees(part.rotation)) *
                           glm::scale(Mat4(1), part.scale);
    b.set_color(part.color);
    const bool coarse = detail == Detail::Coarse || (detail == Detail::Medium && size < reach / 3);
    const Detail d = coarse ? Detail::Coarse : Detail::Full;
    if (*p == Primitive::Cylinder && part.taper != 1)
      b.append(*tapered_cylinder_mesh(part.taper, d), placement);
    else
      b.append(*primitive_mesh(*p, d), placement);
  }
  return b.build();
}

void ModelRenderer::fields(Fields& f) { f("parts", parts)("tint", tint); }

// Looks first at this component's own pointer, then at the shared cache, and builds last. A mesh
// once held here is returned without reading the parts again, so fill them in before the first
// call.
std::shared_ptr<const Mesh> ModelRenderer::shared_mesh(Detail detail) {
  std::shared_ptr<const Mesh>& mine = meshes_[static_cast<int>(detail)];
  if (mine) return mine;
  // Fifty copies of one animal share one mesh: the parts' text is the key.
  static std::map<std::string, std::weak_ptr<const Mesh>> cache;
  static std::mutex lock;
  // The detail belongs in the key because each level has different faces. The tint stays out, so
  // copies tinted differently still share.
  Json key = Json::array({static_cast<int>(detail)});
  for (const auto& p : parts) {
    key.push_back({p.shape, p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                   p.rotation.z, p.scale.x, p.scale.y, p.scale.z, p.color.r, p.color.g, p.color.b,
                   p.color.a, p.taper, p.nearOnly});
  }
  std::lock_guard guard(lock);
  // The cache holds weak pointers: a mesh lives as long as someone uses it, and an expired slot is
  // simply built again. The lock covers the build, so two threads can't build the same model
  // twice.
  auto& slot = cache[key.dump()];
  mine = slot.lock();
  if (!mine) {
    mine = build_model_mesh(parts, detail);
    slot = mine;
  }
  return mine;
}

// Change the mesh or placements through here, or the bounds and version go stale. The mesh must
// not be null when there are placements.
void InstancedMesh::set(std::shared_ptr<const Mesh> m, std::vector<Mat4> p) {
  mesh = std::move(m);
  placements = std::move(p);
  bounds = {};
  bool first = true;
  for (const auto& at : placements) {
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick min or max per axis: i = 5 is max x, min y, max z. All eight are
      // needed, since a rotation can make any corner the outermost.
      const Vec3 corner{(i & 1 ? mesh->bounds.max : mesh->bounds.min).x,
                        (i & 2 ? mesh->bounds.max : mesh->bounds.min).y,
                        (i & 4 ? mesh->bounds.max : mesh->bounds.min).z};
      const Vec3 w = Vec3(at * Vec4(corner, 1));
      // The first corner starts the box, so the default bounds never widen it.
      bounds.min = first ? w : glm::min(bounds.min, w);
      bounds.max = first ? w : glm::max(bounds.max, w);
      first = false;
    }
  }
  // Unique across all batches, so a GPU cache never mistakes a new batch for an old one.
  static std::atomic<std::uint64_t> serial{0};
  version_ = ++serial;
}

ENGINE_REGISTER_COMPONENT(MeshFilter);
ENGINE_REGISTER_COMPONENT(MeshRenderer);
ENGINE_REGISTER_COMPONENT(ModelRenderer);
ENGINE_REGISTER_COMPONENT(InstancedMesh);

}  // namespace engine
