#pragma once
// The animal pools: a fixed number of switched-off copies per animal, made in
// advance and handed out by animal name. Each queue is a ring: a handed-out
// copy goes to the back and is taken again once its kind runs round.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/fields.hpp"

namespace game {

// What a request for an animal gave.
enum class PoolOutcome {
  Spawned,
  NoSuchPool,    // logged; the caller may still count the attempt
  NothingUsable  // the copy in turn was removed, or the pool is empty: the attempt ends
};

struct PoolHandout {
  PoolOutcome outcome = PoolOutcome::NothingUsable;
  engine::SceneObject* object = nullptr;
  explicit operator bool() const { return object != nullptr; }
};

class ObjectPooler : public engine::Component {
  ENGINE_COMPONENT(ObjectPooler)
 public:
  struct Pool {
    std::string name;
    engine::TemplateRef template_;
    int size = 0;
    void fields(engine::Fields& f);
    friend bool operator==(const Pool&, const Pool&) = default;
  };

  static engine::Ref<ObjectPooler> Instance;

  std::vector<Pool> pools;
  std::map<std::string, std::deque<engine::ObjectRef>, std::less<>> poolDictionary;
  engine::ObjectRef pooledObjectParent;

  PoolHandout SpawnFromPool(std::string_view name, const engine::Vec3& position,
                            const engine::Quat& rotation);

  void fields(engine::Fields& f) override;
  void on_created() override;
  // Every enabling builds the pools afresh; a pool none of whose copies has
  // been handed out keeps them, since they are as fresh as new ones.
  void on_enable() override;

 private:
  // What a pool's last build made, to tell whether it is still untouched.
  struct Build {
    Pool pool;
    engine::ObjectRef parent;
    std::vector<engine::ObjectRef> copies;
    bool handed_out = false;
  };
  void build_pools();
  std::deque<engine::ObjectRef> make_copies(const Pool& pool);
  std::deque<engine::ObjectRef> take_untouched(const Pool& pool);
  std::map<std::string, Build, std::less<>> builds_;
};

}  // namespace game
