/*
 * Owns a scene's navigation mesh and the Detour crowd that moves its agents. A build gathers the
 * marked colliders, looks for a finished mesh under their key, builds and stores one if there is
 * none, then installs it and puts the agents on it. On each advance, agents outside the crowd try
 * to join, drive() passes their settings and targets on, the crowd updates, and place() writes the
 * results back to their objects. A crowd_index below zero marks an agent outside the crowd.
 */
#include "platform/nav/nav_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/nav/nav_cache.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/collider.hpp"

namespace engine {

using namespace nav_detail;

namespace {

constexpr float kArrivalSlack = 0.1f;
constexpr float kRetargetDistance = 0.1f;
// How far above a terrain the mesh may sit and still mean that terrain.
constexpr float kGroundSnap = 1.5f;
// How far from the mesh an agent's object may stand and still be put on it.
const Vec3 kPlaceReach(6, 4.5f, 6);

std::filesystem::path& cache_folder_slot() {
  static std::filesystem::path folder;
  return folder;
}
bool& cache_read_only() {
  static bool read_only = false;
  return read_only;
}

// Without a folder only memory is asked. A read-only folder that has no match falls back to
// memory, because that is where keep() then puts a fresh mesh.
std::optional<BuiltNavMesh> look_up(const std::filesystem::path& folder, std::uint64_t key) {
  if (folder.empty()) return recall_nav_mesh(key);
  auto found = load_nav_cache(nav_cache_file(folder, key), key);
  if (!found && cache_read_only()) found = recall_nav_mesh(key);
  return found;
}

void keep(const std::filesystem::path& folder, std::uint64_t key, const BuiltNavMesh& m) {
  // An empty result is not stored, so the same input is built again next time.
  if (m.tiles.empty()) return;
  if (folder.empty() || cache_read_only()) return remember_nav_mesh(key, m);
  if (!save_nav_cache(nav_cache_file(folder, key), key, m))
    log_warning("navigation mesh cache not written to " + folder.string());
}

NavInput gather(Scene& scene) {
  NavInput in;
  for (auto* t : scene.find_components<TerrainCollider>())
    if (t->nav_static && t->is_active_and_enabled())
      in.terrains.push_back({t->data(), t->transform().position() + t->center});
  for (auto* c : scene.find_components<Collider>())
    if (c->nav_static && !c->is_trigger && c->is_active_and_enabled()) {
      // Colliders that can give a box become filled solids; the others add their triangles, which
      // have no inside.
      if (auto box = c->nav_box())
        in.solids.push_back(*box);
      else
        c->nav_triangles(in.triangles);
    }
  return in;
}

void set_avoidance(dtCrowd& crowd) {
  // p carries over from one preset to the next, so each call differs only by the lines before it.
  // Divisions, rings and depth come to 5/2/1, 5/2/2, 7/2/3 and 7/3/3: finer sampling at more cost.
  dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(0, &p);
  p.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(1, &p);
  p.adaptiveDivs = 7;
  p.adaptiveDepth = 3;
  crowd.setObstacleAvoidanceParams(2, &p);
  p.adaptiveRings = 3;
  crowd.setObstacleAvoidanceParams(3, &p);
}

float ground_of(const std::vector<NavInput::Terrain>& terrains, const Vec3& p) {
  for (auto& t : terrains) {
    const float lx = p.x - t.origin.x, lz = p.z - t.origin.z;
    if (!t.data->contains(lx, lz)) continue;
    const float h = t.origin.y + t.data->height_at(lx, lz);
    if (std::abs(p.y - h) <= kGroundSnap) return h;
  }
  return p.y;
}

float yaw_toward(float current, float target, float max_step) {
  // The remainder picks the shorter way round: from 350 to 10 it is +20, not -340. With a step of
  // 5 the result is 355.
  float d = std::remainder(target - current, 360.0f);
  d = std::clamp(d, -max_step, max_step);
  return current + d;
}

}  // namespace

struct NavMesh::Impl {
  // Declared before the query and the crowd, which point into it, so that it is destroyed after
  // them.
  NavMeshPtr mesh;
  QueryPtr query;
  CrowdPtr crowd;
  dtQueryFilter filter;
  std::vector<NavInput::Terrain> terrains;
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshAgent*> stepping;  // a frame's copy of agents, its room kept
  Scene* scene = nullptr;
  bool tried = false;
  // Recent lookups: a herd chasing one target asks for the same point in turn.
  struct Lookup {
    // NAN equals nothing, so an unused entry cannot match.
    Vec3 point{NAN}, extents{0};
    dtPolyRef ref = 0;
    Vec3 found{0};
  };
  mutable std::array<Lookup, 2> recent;
  mutable std::size_t next_recent = 0;

  bool install(BuiltNavMesh& built, int max_agents);
  void join(NavMeshAgent& a);
  void leave(NavMeshAgent& a);
  void drive(NavMeshAgent& a);
  void place(NavMeshAgent& a, float dt);
  dtCrowdAgentParams params_of(const NavMeshAgent& a) const;
  bool nearest(const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& out) const;
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
  // Any polygon with at least one flag set may be used.
  impl_->filter.setIncludeFlags(0xffff);
  impl_->filter.setExcludeFlags(0);
}

NavMesh::~NavMesh() {
  // Agents may outlive this service, and their index would refer to a crowd that is gone.
  for (auto* a : impl_->agents) a->crowd_index = -1;
}

void NavMesh::set_cache_folder(std::filesystem::path folder, bool read_only) {
  cache_folder_slot() = std::move(folder);
  cache_read_only() = read_only;
}
const std::filesystem::path& NavMesh::cache_folder() { return cache_folder_slot(); }

std::filesystem::path NavMesh::user_cache_folder(std::string_view app_folder) {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / app_folder / "navmesh";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / app_folder / "navmesh";
  return {};  // nowhere sensible: memory only
}

NavMesh& NavMesh::current() { return Engine::current().scene().service<NavMesh>(); }

dtCrowd* NavMesh::crowd() { return impl_->crowd.get(); }
const dtNavMeshQuery* NavMesh::query() const { return impl_->query.get(); }
bool NavMesh::ready() const { return impl_->mesh != nullptr; }

void NavMesh::on_scene_loaded(Scene& scene) {
  impl_->scene = &scene;
  // Keeps on_advance() from trying a build of its own if this one yields nothing.
  impl_->tried = true;
  build(scene);
}

bool NavMesh::build(Scene& scene) {
  impl_->scene = &scene;
  impl_->tried = true;
  return build(gather(scene));
}

bool NavMesh::build(const NavInput& input) {
  Impl& m = *impl_;
  // Must come before the resets: leave() removes the agent from the crowd that is still there. The
  // agents stay listed and join again after a successful build.
  for (auto* a : m.agents) m.leave(*a);
  m.crowd.reset();
  m.query.reset();
  m.mesh.reset();
  from_cache_ = false;
  m.terrains = input.terrains;
  if (input.empty()) return false;

  const std::uint64_t key = input.key(settings);
  const auto& folder = cache_folder();
  std::optional<BuiltNavMesh> built = look_up(folder, key);
  // True for a mesh recalled from memory as well as one read from disk.
  from_cache_ = built.has_value();
  if (!built) {
    built = build_nav_tiles(input, settings);
    // Has to happen before install(), which gives the tiles' buffers away.
    keep(folder, key, *built);
  }
  if (!m.install(*built, max_agents)) {
    from_cache_ = false;
    return false;
  }
  for (auto* a : m.agents) m.join(*a);
  return true;
}

// Assembles everything in locals and moves it into the members last, so a failure at any step
// leaves them as they were and the locals clean up.
bool NavMesh::Impl::install(BuiltNavMesh& built, int max_agents) {
  if (built.tiles.empty()) return false;
  NavMeshPtr nm(dtAllocNavMesh());
  if (!nm || dtStatusFailed(nm->init(&built.params))) return false;
  for (auto& t : built.tiles) {
    const int size = t.size;
    // With this flag the mesh frees the buffer itself, but only once addTile has succeeded; until
    // then the tile still owns it.
    if (dtStatusFailed(nm->addTile(t.data, size, DT_TILE_FREE_DATA, 0, nullptr))) return false;
    t.release();  // the mesh owns it now
  }
  QueryPtr q(dtAllocNavMeshQuery());
  if (dtStatusFailed(q->init(nm.get(), 2048))) return false;
  CrowdPtr c(dtAllocCrowd());
  if (!c->init(max_agents, 3.0f, nm.get())) return false;
  set_avoidance(*c);
  mesh = std::move(nm);
  query = std::move(q);
  crowd = std::move(c);
  // The remembered polygon references belong to the previous mesh.
  recent = {};
  return true;
}

bool NavMesh::Impl::nearest(const Vec3& p, const Vec3& extents, dtPolyRef& ref, Vec3& out) const {
  ref = 0;
  if (!query) return false;
  for (const Lookup& l : recent)
    if (l.point == p && l.extents == extents) {
      ref = l.ref;
      out = l.found;
      return ref != 0;
    }
  float pt[3] = {p.x, p.y, p.z};
  // Finding no polygon in the box is not a failure for Detour: it reports success with ref 0, so
  // the ref decides. Misses are remembered too.
  if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, pt))) ref = 0;
  out = Vec3(pt[0], pt[1], pt[2]);
  recent[next_recent++ % recent.size()] = {p, extents, ref, out};
  return ref != 0;
}

float NavMesh::ground_height(const Vec3& p) const { return ground_of(impl_->terrains, p); }

std::optional<Vec3> NavMesh::sample_position(const Vec3& point, float max_distance) const {
  // Written this way round so that NaN is refused along with negative distances.
  if (!(max_distance >= 0)) return std::nullopt;
  dtPolyRef ref;
  Vec3 found;
  const float d = std::min(max_distance, 1e4f);
  if (!impl_->nearest(point, Vec3(d), ref, found)) return std::nullopt;
  found.y = ground_height(found);
  // The search covers a box, whose corners lie farther off than max_distance. The extra 0.3 m
  // allows for the shift in height made by the line above.
  if (glm::distance(found, point) > max_distance + kGroundSnap * 0.2f) return std::nullopt;
  return found;
}

std::optional<Vec3> nav::sample_position(const Vec3& point, float max_distance) {
  return NavMesh::current().sample_position(point, max_distance);
}

// ---- agents ---------------------------------------------------------------------

void NavMesh::add_agent(NavMeshAgent& a) {
  Impl& m = *impl_;
  // Lets on_advance() build the mesh later if no scene load has done so.
  if (!m.scene) m.scene = &a.scene();
  if (std::find(m.agents.begin(), m.agents.end(), &a) == m.agents.end()) m.agents.push_back(&a);
  m.join(a);
}

void NavMesh::remove_agent(NavMeshAgent& a) {
  Impl& m = *impl_;
  m.leave(a);
  std::erase(m.agents, &a);
}

dtCrowdAgentParams NavMesh::Impl::params_of(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  // Both ranges grow with the agent: a radius of 0.5 gives 6 m for neighbours and walls, and 15 m
  // for shortening the path.
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // The second preset of set_avoidance().
  p.obstacleAvoidanceType = 1;
  return p;
}

// The agent goes on the mesh at the point nearest its object, and the object
// with it. Off the mesh (or with the crowd full) it stays out and is tried again.
void NavMesh::Impl::join(NavMeshAgent& a) {
  if (!crowd || a.crowd_index >= 0) return;
  dtPolyRef ref;
  Vec3 on_mesh;
  if (!nearest(a.transform().position(), kPlaceReach, ref, on_mesh)) return;
  const dtCrowdAgentParams p = params_of(a);
  a.crowd_index = crowd->addAgent(&on_mesh.x, &p);
  if (a.crowd_index < 0) return;
  a.target_sent_ = false;
  a.off_mesh_told_ = false;
  // The object stands on the terrain while the crowd keeps its own height on the mesh. placed_
  // holds what was written, so drive() can tell a move made by someone else.
  const Vec3 ground(on_mesh.x, ground_of(terrains, on_mesh), on_mesh.z);
  a.transform().set_position(ground);
  a.placed_ = ground;
}

// Can be called for an agent that is not in the crowd. Its destination is left alone, so after
// joining again it is sent there once more.
void NavMesh::Impl::leave(NavMeshAgent& a) {
  if (crowd && a.crowd_index >= 0) crowd->removeAgent(a.crowd_index);
  a.crowd_index = -1;
  a.velocity_ = Vec3(0);
}

// Before the crowd update: settings, moves from outside, targets and stops.
void NavMesh::Impl::drive(NavMeshAgent& a) {
  const dtCrowdAgent* ag = crowd->getAgent(a.crowd_index);
  const dtCrowdAgentParams want = params_of(a);
  const dtCrowdAgentParams& have = ag->params;
  // Only these four can differ; the other parameters are constants or follow from the radius.
  if (have.maxSpeed != want.maxSpeed || have.maxAcceleration != want.maxAcceleration ||
      have.radius != want.radius || have.height != want.height)
    crowd->updateAgentParameters(a.crowd_index, &want);
  const Vec3 at = a.transform().position();
  // Height is ignored, so moving the object straight up or down does not put the agent back on the
  // mesh.
  if (glm::distance(Vec3(at.x, 0, at.z), Vec3(a.placed_.x, 0, a.placed_.z)) > 0.01f) {
    // Someone moved the object: the agent follows it there.
    leave(a);
    join(a);
    if (a.crowd_index < 0) return;
  }
  const bool want_target = a.has_destination_ && !a.stopped_ && !a.arrived_;
  if (want_target &&
      (!a.target_sent_ || glm::distance(a.destination_, a.requested_) > kRetargetDistance)) {
    dtPolyRef ref;
    Vec3 pt;
    // If either step fails, the fields stay as they are and the request is made again next frame;
    // an earlier target stays in force meanwhile.
    if (nearest(a.destination_, Vec3(2, 4, 2), ref, pt) &&
        crowd->requestMoveTarget(a.crowd_index, ref, &pt.x)) {
      a.target_sent_ = true;
      a.requested_ = a.destination_;
    }
  } else if (!want_target && a.target_sent_) {
    // The destination itself is kept, so an agent that was only stopped gets its target back when
    // released.
    crowd->resetMoveTarget(a.crowd_index);
    a.target_sent_ = false;
  }
}

// After the update: the object goes where the agent is, on the ground, facing its motion.
void NavMesh::Impl::place(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd->getAgent(a.crowd_index);
  if (!ag->active) return;
  Vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
  a.velocity_ = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
  Transform& t = a.transform();
  p.y = ground_of(terrains, p);
  t.set_position(p);
  a.placed_ = p;
  const Vec3 flat(a.velocity_.x, 0, a.velocity_.z);
  // Nearly at rest, the direction of motion is mostly noise, so the object keeps its facing.
  if (glm::length(flat) > 0.05f) {
    const Vec3 e = t.euler_angles();
    // Yaw 0 faces +z, hence x before z: motion along +x gives 90 degrees.
    const float target = glm::degrees(std::atan2(flat.x, flat.z));
    t.set_euler_angles({e.x, yaw_toward(e.y, target, a.angular_speed * dt), e.z});
  }
  if (a.target_sent_ &&
      a.remaining_distance(crowd.get()) <= std::max(a.stopping_distance, kArrivalSlack)) {
    // From here drive() wants no target until arrived_ is cleared.
    a.arrived_ = true;
    crowd->resetMoveTarget(a.crowd_index);
    a.target_sent_ = false;
  }
}

void NavMesh::on_advance(double dt) {
  Impl& m = *impl_;
  // For agents added without a scene load. build() sets tried, so a failed attempt is not repeated
  // every frame.
  if (!m.mesh && !m.tried && m.scene && !m.agents.empty()) build(*m.scene);
  if (!m.crowd || dt <= 0) return;
  std::vector<NavMeshAgent*>& agents = m.stepping;
  agents.assign(m.agents.begin(), m.agents.end());
  for (auto* a : agents) {
    if (a->crowd_index >= 0) continue;
    m.join(*a);
    // Joining is tried every frame but the warning comes once; a successful join() arms it again.
    if (a->crowd_index < 0 && !a->off_mesh_told_) {
      log_warning("navigation agent " + a->object().name() + " is not near the navigation mesh");
      a->off_mesh_told_ = true;
    }
  }
  for (auto* a : agents)
    if (a->crowd_index >= 0) m.drive(*a);
  m.crowd->update(float(dt), nullptr);
  // The index is checked again because drive() may have taken an agent out without finding it a
  // new place.
  for (auto* a : agents)
    if (a->crowd_index >= 0) m.place(*a, float(dt));
}

}  // namespace engine
