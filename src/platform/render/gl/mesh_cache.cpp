/*
 * Turns meshes and instance lists into GPU buffers and vertex arrays the first time they are asked
 * for, and stamps each with the current frame on every request. A batch request goes through the
 * mesh request first, then joins the mesh's buffers to the batch's own placements in a vertex
 * array kept per mesh id. Ending the frame advances the counter and evicts whatever has an old
 * stamp. Requests therefore belong before the frame's end, and all of it needs a current GL
 * context.
 */
#include "platform/render/gl/mesh_cache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/flat_indexing.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace engine::gl {

namespace {

// Counted in calls to end_frame: an entry last used in frame 0 survives until the counter reads
// 301.
constexpr long kKeepFrames = 300;

// Half the size of three floats' normal and four floats' colour: software GL keeps
// every buffer in the process's own memory. The shaders still see vec3 and vec4.
struct Vertex {
  float position[3];
  std::uint32_t normal;  // 10 bits a component, signed, normalised
  Rgba8 color;           // normalised
};
static_assert(sizeof(Vertex) == 20);

void bind_vertex_layout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Uploads the indices to the bound element buffer in 16 bits when every vertex
// is in reach, and gives the type to draw them with.
GLenum upload_indices(const std::vector<std::uint32_t>& indices, std::size_t vertices) {
  // Exactly 65536 vertices still fit, since their highest index is 65535.
  if (vertices > 0x10000) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return GL_UNSIGNED_INT;
  }
  const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)), narrow.data(),
               GL_STATIC_DRAW);
  return GL_UNSIGNED_SHORT;
}

}  // namespace

std::uint32_t pack_normal(const Vec3& n) {
  // Rounds to a signed step of 1/511 and keeps the low ten bits of its two's complement: 1 gives
  // 0x1ff and -1 gives 0x201. The clamp stops a slightly overlong normal from wrapping to the
  // opposite sign.
  auto bits = [](float v) {
    const auto q = static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511));
    return static_cast<std::uint32_t>(q) & 0x3ffu;
  };
  return bits(n.x) | bits(n.y) << 10 | bits(n.z) << 20;
}

void point_instance_attributes(std::size_t base) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (int col = 0; col < 5; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + sizeof(Vec4) * col));
}

GpuMesh& MeshCache::instanced(const Mesh& m) {
  GpuMesh& g = meshes_[m.id];
  g.last_used = frame_;
  // A filled entry is returned as it stands, so a change to a mesh that keeps its id is not
  // uploaded.
  if (g.vertices) return g;
  const FlatIndexing shared = index_flat_mesh(m);
  std::vector<Vertex> data(shared.vertices.size());
  for (std::size_t k = 0; k < data.size(); ++k) {
    // i numbers a face corner, three to a face, so i / 3 is its face: corner 7 takes the normal
    // and colour of face 2.
    const std::size_t i = shared.vertices[k];
    data[k] = {{m.positions[i].x, m.positions[i].y, m.positions[i].z},
               pack_normal(m.face_normals[i / 3]),
               m.face_color(i / 3)};
  }
  g.vertices = make_buffer();
  g.indices = make_buffer();
  g.instanced = make_vertex_array();
  glBindVertexArray(g.instanced.get());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(),
               GL_STATIC_DRAW);
  bind_vertex_layout();
  // The element buffer binding is stored in the bound vertex array, so this must come between
  // binding that array and unbinding it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
  g.index_type = upload_indices(shared.indices, data.size());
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
    // The old vertex arrays point at the buffer about to be replaced, so they go with it and are
    // rebuilt as each mesh is next drawn.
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
  // A batch drawn with several meshes can outlive one of them: that mesh is evicted, then uploaded
  // again into another buffer, and the array must follow.
  if (!vao || vertices != m.vertices.get()) {
    vertices = m.vertices.get();
    vao = make_vertex_array();
    glBindVertexArray(vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
    bind_vertex_layout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
    // An attribute pointer captures the array buffer bound at the time of the call, so the
    // placements are bound only after the vertex layout is set.
    glBindBuffer(GL_ARRAY_BUFFER, g.placements.get());
    for (int a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    point_instance_attributes(0);
    glBindVertexArray(0);
  }
  return {vao.get(), m.count, m.index_type, g.instances};
}

void MeshCache::end_frame() {
  ++frame_;
  std::erase_if(meshes_, [&](const auto& e) { return frame_ - e.second.last_used > kKeepFrames; });
  std::erase_if(batches_, [&](const auto& e) { return frame_ - e.second.last_used > kKeepFrames; });
}

}  // namespace engine::gl
