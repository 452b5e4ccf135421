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

// What each drawn copy of a mesh carries, as attributes 3-7: the model's columns and
// the tint. Every lit draw reads it from a buffer, lone items and static batches too,
// so the software rasteriser builds one vertex routine for them all, not three.
struct Instance {
  Mat4 model;
  Vec4 tint;
};

struct GpuMesh {
  Buffer vertices;
  Buffer indices;         // shared flat vertices: see index_flat_mesh
  VertexArray instanced;  // with attributes 3-7 per instance, pointed by the caller per draw
  GLsizei count = 0;      // indices
  GLenum index_type = GL_UNSIGNED_INT;
  long last_used = 0;
};

// One batch's placements, bound to each copy of its mesh that has been drawn.
struct GpuBatch {
  std::uint64_t version = 0;
  Buffer placements;
  struct Binding {
    GLuint vertices = 0;  // the mesh buffer bound, rebound should the mesh come back anew
    VertexArray vao;
  };
  std::unordered_map<std::uint64_t, Binding> vaos;  // by mesh id
  GLsizei instances = 0;
  long last_used = 0;
};

struct BatchBinding {
  GLuint vao = 0;
  GLsizei count = 0;
  GLenum index_type = GL_UNSIGNED_INT;
  GLsizei instances = 0;
};

// A unit normal as a vertex attribute of type GL_INT_2_10_10_10_REV, normalised.
std::uint32_t pack_normal(const Vec3& n);

// Points attributes 3-7 at the bound array buffer's Instance records from byte base on.
void point_instance_attributes(std::size_t base);

class MeshCache {
 public:
  // The mesh's buffers and its vertex array, whose attributes 3-7 the caller points.
  GpuMesh& instanced(const Mesh& m);
  // The batch's placements with this copy of its mesh.
  BatchBinding batch(const InstancedMesh& b, const Mesh& mesh);
  // Drops what has not been drawn in the last few hundred frames.
  void end_frame();

 private:
  long frame_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<const InstancedMesh*, GpuBatch> batches_;
};

}  // namespace engine::gl
