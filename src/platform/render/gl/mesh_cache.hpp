#pragma once
// Meshes and instance lists on the GPU, uploaded on first use and dropped
// when no frame has drawn them for a while.
#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/gl_handle.hpp"
#include "platform/render/mesh.hpp"

namespace engine {
class InstancedMesh;
}

namespace engine::gl {

struct GpuMesh {
  Buffer vertices;
  VertexArray plain;
  GLsizei count = 0;
  long last_used = 0;
};

struct GpuBatch {
  std::uint64_t version = 0;
  Buffer placements;
  VertexArray vao;
  GLsizei count = 0;
  GLsizei instances = 0;
  long last_used = 0;
};

class MeshCache {
 public:
  GpuMesh& mesh(const Mesh& m);
  GpuBatch& batch(const InstancedMesh& b);
  // Drops what has not been drawn in the last few hundred frames.
  void end_frame();

 private:
  long frame_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<const InstancedMesh*, GpuBatch> batches_;
};

}  // namespace engine::gl
