#pragma once
// What one frame shows, camera by camera, after culling: the renderer's only
// input from the scene. Built headless too, so tests can see what would be drawn.
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_settings.hpp"

namespace engine {

class Camera;
class InstancedMesh;
class Light;
class LineRenderer;
class ParticleSystem;
class Scene;
class StarField;

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  Mat4 model{1};
  Vec4 color{1};
  bool unlit = false;
  float distance = 0;  // from the eye to the mesh's centre
};

// Items of one mesh drawn the same way, for one instanced call: `count` indices
// into the view's `grouped`, nearest first.
struct DrawGroup {
  int first = 0;
  int count = 0;
};

// An instanced batch and the copy of its mesh that its distance calls for.
struct BatchDraw {
  InstancedMesh* batch = nullptr;
  const Mesh* mesh = nullptr;
  int instances = 0;  // the leading placements to draw (the quality level thins detail)
};

struct CameraView {
  Camera* camera = nullptr;
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 eye{0};
  std::vector<DrawItem> items;
  std::vector<DrawGroup> groups;  // every item once, in draw order
  std::vector<int> grouped;
  std::vector<BatchDraw> batches;
  std::vector<ParticleSystem*> particles;
  std::vector<LineRenderer*> lines;
  int particle_count = 0;
  long triangles = 0;  // visible triangles, instances counted
};

struct FrameList {
  std::vector<CameraView> views;  // in draw order
  Light* sun = nullptr;
  std::vector<Light*> lamps;  // the nearest few point and spot lights
  StarField* stars = nullptr;
  RenderSettings settings;
};

inline constexpr int kMaxLamps = 4;
inline constexpr int kMaxParticlesOnScreen = 400;

FrameList collect_frame(Scene& scene);

// Gathers the view's items (already in draw order) by mesh and unlit; a group
// stands where its nearest item stood. An item seen through (tint alpha below 1)
// stays alone and in place, and no item moves later than it was.
void group_items(CameraView& v);

// The copy of a mesh to draw at a distance (in the mesh's units, as seen at a
// 60-degree field of view): coarser copies take over farther out.
const std::shared_ptr<const Mesh>& detail_at(const std::shared_ptr<const Mesh>& mesh,
                                             float distance);

}  // namespace engine
