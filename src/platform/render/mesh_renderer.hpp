#pragma once
// What the renderer draws of an object: a mesh (a primitive by name, or one
// built in code) in a flat colour; a model of several primitives merged into
// one mesh; or one mesh repeated at many placements (trees, rocks, grass).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  std::string mesh = "Cube";  // a primitive's name; ignored once set_mesh is called

  void fields(Fields& f) override;
  std::shared_ptr<const Mesh> shared_mesh() const;
  void set_mesh(std::shared_ptr<const Mesh> m) { custom_ = std::move(m); }

 private:
  std::shared_ptr<const Mesh> custom_;
};

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  Color color{0.8f, 0.8f, 0.8f, 1};
  bool unlit = false;  // muzzle flashes, the sun disc: ignore the lights

  void fields(Fields& f) override;
};

// One primitive of a model, placed in the model's own space.
struct ModelPart {
  std::string shape = "Cube";
  Vec3 position{0};
  Vec3 rotation{0};  // Euler degrees
  Vec3 scale{1};
  Color color{0.8f, 0.8f, 0.8f, 1};
  float taper = 1;        // a cylinder's top width over its base's
  bool nearOnly = false;  // a detail left out of the far copy (hooves, a nose, ears)
  void fields(Fields& f);
};

// A model built from primitives, drawn as one mesh. Copies of one template share it.
class ModelRenderer : public Component {
  ENGINE_COMPONENT(ModelRenderer)
 public:
  std::vector<ModelPart> parts;
  Color tint{1, 1, 1, 1};

  void fields(Fields& f) override;
  std::shared_ptr<const Mesh> shared_mesh(Detail detail = Detail::Full);

 private:
  std::array<std::shared_ptr<const Mesh>, 3> meshes_;  // by Detail
};

std::shared_ptr<const Mesh> build_model_mesh(const std::vector<ModelPart>& parts,
                                             Detail detail = Detail::Full);

// One mesh at many world placements, drawn in one instanced call; farther than
// maxDistance from the camera the whole batch is skipped.
class InstancedMesh : public Component {
  ENGINE_COMPONENT(InstancedMesh)
 public:
  std::shared_ptr<const Mesh> mesh;
  std::vector<Mat4> placements;
  Bounds bounds;          // world bounds of every placement
  float maxDistance = 0;  // 0: always drawn
  bool detail = false;    // small scatter (grass) that lower quality levels thin out
  Color color{1, 1, 1, 1};

  void set(std::shared_ptr<const Mesh> m, std::vector<Mat4> p);
  std::uint64_t version() const { return version_; }

 private:
  std::uint64_t version_ = 0;
};

}  // namespace engine
