#include "levels/pools/object_pooler.hpp"

#include "levels/pools/pool_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"

namespace game {

namespace {

bool spent(const engine::SceneObject& o) {
  if (o.marked_for_removal()) return true;
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<const IPoolSpent*>(c.get()); s && s->IsSpent()) return true;
  return false;
}

}  // namespace

engine::Ref<ObjectPooler> ObjectPooler::Instance;

// Far past any real pool; a typo such as 65535 would take minutes to build.
constexpr int kMaxPoolSize = 4096;

void ObjectPooler::Pool::fields(engine::Fields& f) {
  f("name", name)("template", template_)("size", size);
  if (f.reading() && size > kMaxPoolSize)
    throw engine::FieldError("size", "at most " + std::to_string(kMaxPoolSize) + " copies");
}

void ObjectPooler::fields(engine::Fields& f) {
  f("pools", pools)("pooledObjectParent", pooledObjectParent);
}

void ObjectPooler::on_created() { Instance = this; }

void ObjectPooler::on_enable() { build_pools(); }

void ObjectPooler::build_pools() {
  // Copies of an earlier build stay in the scene; only the new ones are handed out.
  std::map<std::string, std::deque<engine::ObjectRef>, std::less<>> fresh;
  std::map<std::string, Build, std::less<>> builds;
  for (const Pool& pool : pools) {
    // A later pool of the same name is ignored, so its copies are never made.
    if (fresh.contains(pool.name)) continue;
    std::deque<engine::ObjectRef> queue = take_untouched(pool);
    // Built while the scene's objects are being enabled, where a throw cannot
    // be carried out: a broken template leaves its pool empty, with the error.
    try {
      if (queue.empty()) queue = make_copies(pool);
    } catch (const engine::LoadError& e) {
      engine::log_error("pool '" + pool.name + "' has no copies: " + e.what());
    }
    builds.emplace(pool.name, Build{pool, pooledObjectParent, {queue.begin(), queue.end()}});
    fresh.emplace(pool.name, std::move(queue));
  }
  poolDictionary = std::move(fresh);
  builds_ = std::move(builds);
}

// The last build's copies of the pool, moved to where a new build would make
// them, if none was handed out and each still waits as it was made; else none.
std::deque<engine::ObjectRef> ObjectPooler::take_untouched(const Pool& pool) {
  auto it = builds_.find(pool.name);
  if (it == builds_.end()) return {};
  const Build& b = it->second;
  auto queue = poolDictionary.find(pool.name);
  if (b.handed_out || !(b.pool == pool) || b.parent.get() != pooledObjectParent.get() ||
      b.copies.empty() || queue == poolDictionary.end() ||
      !std::equal(b.copies.begin(), b.copies.end(), queue->second.begin(), queue->second.end()))
    return {};
  std::vector<engine::SceneObject*> roots;
  for (const engine::ObjectRef& c : b.copies) {
    if (!c || c->marked_for_removal() || c->active_self() || c->parent() != b.parent.get())
      return {};
    roots.push_back(c.get());
  }
  scene().renew(roots);
  return {b.copies.begin(), b.copies.end()};
}

std::deque<engine::ObjectRef> ObjectPooler::make_copies(const Pool& pool) {
  std::deque<engine::ObjectRef> queue;
  if (pool.template_.empty()) return queue;
  engine::Scene& s = scene();
  for (int i = 0; i < pool.size; ++i) {
    // Switched off inside the batch, so a waiting copy never sees created or enabled.
    engine::Scene::Batch batch(s);
    engine::SceneObject& copy = engine::instantiate(s, pool.template_, pooledObjectParent.get());
    copy.set_active(false);
    queue.emplace_back(copy);
  }
  return queue;
}

PoolHandout ObjectPooler::SpawnFromPool(std::string_view name, const engine::Vec3& position,
                                        const engine::Quat& rotation) {
  auto it = poolDictionary.find(name);
  if (it == poolDictionary.end()) {
    engine::log_error("Pool With Name " + std::string(name) + " Does'nt Exist");
    return {PoolOutcome::NoSuchPool, nullptr};
  }
  std::deque<engine::ObjectRef>& queue = it->second;
  if (queue.empty()) return {PoolOutcome::NothingUsable, nullptr};
  if (auto b = builds_.find(name); b != builds_.end()) b->second.handed_out = true;
  engine::SceneObject* o = queue.front().get();
  queue.pop_front();
  // A copy killed or removed after its death leaves the ring for good.
  if (!o || spent(*o)) return {PoolOutcome::NothingUsable, nullptr};

  o->set_active(true);
  o->transform().set_position(position);
  o->transform().set_rotation(rotation);
  o->set_parent(&object());
  for (auto& c : o->components())
    if (auto* p = dynamic_cast<IPoolObject*>(c.get())) {
      p->OnObjectSpawn();
      break;
    }
  queue.emplace_back(*o);
  return {PoolOutcome::Spawned, o};
}

ENGINE_REGISTER_COMPONENT(ObjectPooler);

}  // namespace game
