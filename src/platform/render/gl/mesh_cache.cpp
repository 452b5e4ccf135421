#include "platform/render/gl/mesh_cache.hpp"

#include <vector>

#include "platform/render/flat_indexing.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine::gl {

namespace {

constexpr long kKeepFrames = 300;

struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
};

void bind_vertex_layout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

}  // namespace

void point_instance_attributes(std::size_t base) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (int col = 0; col < 5; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + sizeof(Vec4) * col));
}

GpuMesh& MeshCache::instanced(const Mesh& m) {
  GpuMesh& g = meshes_[m.id];
  g.last_used = frame_;
  if (g.vertices) return g;
  const FlatIndexing shared = index_flat_mesh(m);
  std::vector<Vertex> data(shared.vertices.size());
  for (std::size_t k = 0; k < data.size(); ++k) {
    const std::size_t i = shared.vertices[k];
    const Vec3& n = m.face_normals[i / 3];
    const Vec4 c = to_vec4(m.face_color(i / 3));
    data[k] = {{m.positions[i].x, m.positions[i].y, m.positions[i].z},
               {n.x, n.y, n.z},
               {c.x, c.y, c.z, c.w}};
  }
  g.vertices = make_buffer();
  g.indices = make_buffer();
  g.instanced = make_vertex_array();
  glBindVertexArray(g.instanced.get());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(),
               GL_STATIC_DRAW);
  bind_vertex_layout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(shared.indices.size() * sizeof(std::uint32_t)),
               shared.indices.data(), GL_STATIC_DRAW);
  g.count = static_cast<GLsizei>(shared.indices.size());
  for (int a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

BatchBinding MeshCache::batch(const InstancedMesh& b, const Mesh& mesh) {
  GpuBatch& g = batches_[&b];
  g.last_used = frame_;
  GpuMesh& m = instanced(mesh);  // keeps the shared vertices alive as long as the batch
  if (!g.placements || g.version != b.version()) {
    g.version = b.version();
    g.vaos.clear();
    g.placements = make_buffer();
    // White: the batch's colour is the draw's constant, free to change without an upload.
    std::vector<Instance> placements;
    placements.reserve(b.placements.size());
    for (const Mat4& p : b.placements) placements.push_back({p, Vec4(1)});
    glBindBuffer(GL_ARRAY_BUFFER, g.placements.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placements.size() * sizeof(Instance)),
                 placements.data(), GL_STATIC_DRAW);
    g.instances = static_cast<GLsizei>(b.placements.size());
  }
  auto& [vertices, vao] = g.vaos[mesh.id];
  if (!vao || vertices != m.vertices.get()) {
    vertices = m.vertices.get();
    vao = make_vertex_array();
    glBindVertexArray(vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
    bind_vertex_layout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.placements.get());
    for (int a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    point_instance_attributes(0);
    glBindVertexArray(0);
  }
  return {vao.get(), m.count, g.instances};
}

void MeshCache::end_frame() {
  ++frame_;
  std::erase_if(meshes_, [&](const auto& e) { return frame_ - e.second.last_used > kKeepFrames; });
  std::erase_if(batches_, [&](const auto& e) { return frame_ - e.second.last_used > kKeepFrames; });
}

}  // namespace engine::gl
