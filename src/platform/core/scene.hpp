#pragma once
// The scene: owns every scene object in creation order, the routines of their
// components and the per-scene services (physics world, navigation mesh, ...).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/serial_set.hpp"
#include "platform/core/service.hpp"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an object, active, under parent (or at the root). Outside a batch it
  // is created and enabled at once.
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Marks for removal at the end of the frame (or once delay seconds of game time passed).
  void remove(SceneObject& object, double delay = 0);
  void remove(Component& component);

  // While a batch is open, new objects wait for their created/enabled callbacks
  // until it closes: a file's references are all resolved before any of them runs.
  class Batch {
   public:
    explicit Batch(Scene& s);
    ~Batch();

   private:
    Scene& scene_;
  };

  // Takes objects and everything under them to the end of the creation order,
  // keeping their order among themselves, as if they were made now: the stages, searches and
  // their parents' children then meet them where fresh copies would be. For
  // switched-off copies that nothing has touched since they were made.
  void renew(const std::vector<SceneObject*>& roots);

  // Takes back, at once and silently, every object made since the scene held
  // `count` objects. Only for a batch that failed: those objects have had no
  // callback yet, and they get none.
  void discard_since(std::size_t count);

  // Finding. Searches by tag, by name and for a component of a type see active
  // objects only (an object switched off, or under one, is not found), so the
  // counts of live animals leave out switched-off ones. A path goes through
  // inactive objects too, like SceneObject::find and find_child.
  std::vector<SceneObject*> roots() const;
  SceneObject* find(std::string_view path) const;  // "Canvas/Panel/Level_2" from the root
  SceneObject* find_by_name(std::string_view name) const;
  SceneObject* find_with_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
  std::size_t count_with_tag(std::string_view tag) const;
  // Every object with the tag, active or not, in creation order.
  const std::vector<SceneObject*>& tagged(std::string_view tag) const;
  // Components on active objects unless include_inactive; objects marked for
  // removal are left out either way.
  template <class T>
  T* find_component(bool include_inactive = false) const {
    return find_component<T>([](const T&) { return true; }, include_inactive);
  }
  // The first that passes the test, without making the whole list.
  template <class T, class Test>
  T* find_component(Test&& test, bool include_inactive = false) const {
    for (const Typed& t : typed<T>())
      if (findable(t, include_inactive) && test(*static_cast<T*>(t.as)))
        return static_cast<T*>(t.as);
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const Typed& t : typed<T>())
      if (findable(t, include_inactive)) out.push_back(static_cast<T*>(t.as));
    return out;
  }
  const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }

  // Moves whenever a search by tag, by type or through a hierarchy could answer
  // differently: components come or go, an object is made, switched, moved,
  // marked for removal or retagged. A kept answer stands while it is the same.
  struct SearchStamp {
    std::uint64_t components = 0, restructures = 0, tags = 0;
    friend bool operator==(const SearchStamp&, const SearchStamp&) = default;
  };
  SearchStamp search_stamp() const {
    return {components_changed_, SceneObject::last_restructure(), tags_changed_};
  }

  // Each gathering of what the cameras draw takes the next number, with which
  // it marks what it shows (SceneObject::mark_seen). None is made headless.
  std::uint64_t begin_drawing() { return ++drawings_; }
  std::uint64_t last_drawing() const { return drawings_; }
  // Shown by the latest drawing, so it will most likely be drawn again next.
  bool seen_last(const SceneObject& o) const { return drawings_ != 0 && o.seen_in() == drawings_; }

  Scheduler& scheduler() { return scheduler_; }
  ServiceSet& services() { return services_; }
  template <class S, class... Args>
  S& service(Args&&... args) {
    return services_.get_or_create<S>(std::forward<Args>(args)...);
  }

  // The file the scene came from and how to load it again.
  using Loader = std::function<void(Scene&)>;
  void set_source(std::string name, Loader loader);
  const std::string& source_name() const { return source_name_; }
  const Loader& loader() const { return loader_; }

  // Frame stages, called by the engine's frame in order.
  void start_components();
  void fixed_step_components();
  void update_components();
  void late_update_components();
  void overlay_components();
  void app_pause_components(bool paused);
  void process_removals(double game_time);
  void destroy_all();

 private:
  friend class SceneObject;
  friend class Component;
  void register_component(Component& c);
  void deliver_created_and_enabled(SceneObject& root);
  void activate(SceneObject& o);
  void deactivate(SceneObject& o);
  void destroy_object(SceneObject& o);
  template <class F>
  void each_live_component(Phase phase, F&& f);
  void forget_component(Component* c);
  void note_enabled(Component& c);
  // After any change of a component's started, enable-delivered or removed flag.
  void note_live(Component& c);
  // Out of every stage's set, as it is numbered now.
  void drop_live(Component& c);
  void index_tag(SceneObject& o);
  void unindex_tag(SceneObject& o);

  // Searches by type read a list per searched type of every component that is
  // one, in object then component order, remade only after components come or go.
  struct Typed {
    const SceneObject* object;
    const Component* component;
    void* as;  // the component as the searched type
  };
  struct TypedList {
    std::uint64_t made_at = 0;
    std::vector<Typed> entries;
    // Where the searched type sits in each class of component met so far, or
    // kNotOne: a remake asks dynamic_cast once a class, not once a component.
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    template <class T>
    T* as(Component* c) {
      auto [it, met] = offsets.try_emplace(&typeid(*c), kNotOne);
      if (met)
        if (T* t = dynamic_cast<T*>(c))
          it->second = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
      if (it->second == kNotOne) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
    }
  };
  static bool findable(const Typed& t, bool include_inactive) {
    return !t.object->marked_for_removal_ && !t.component->removed_ &&
           (include_inactive || t.object->active_in_hierarchy());
  }
  template <class T>
  const std::vector<Typed>& typed() const {
    TypedList& list = typed_[std::type_index(typeid(T))];
    if (list.made_at == components_changed_) return list.entries;
    list.entries.clear();
    list.made_at = components_changed_;
    for (auto& o : objects_)
      for (auto& c : o->components_)
        if (T* t = c ? list.template as<T>(c.get()) : nullptr)
          list.entries.push_back({o.get(), c.get(), t});
    return list.entries;
  }

  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; null once removed
  // Where the last forgotten component was found: removals come in creation
  // order mostly, so the next search starts there.
  std::size_t forget_from_ = 0;
  // Objects by tag, in creation order, active or not.
  std::map<std::string, std::vector<SceneObject*>, std::less<>> tagged_;
  std::uint64_t tags_changed_ = 0;  // rises with every change of tagged_
  // Per frame stage, the components it calls now: those whose class has its own
  // callback for it, started, enabled on an active object and not removed, by
  // creation order.
  std::array<SerialSet, kPhaseCount> live_;
  std::uint64_t live_changed_ = 0;  // rises with every change of live_
  std::uint64_t drawings_ = 0;
  // Enabled but not started yet, by creation order.
  std::set<std::pair<std::uint64_t, Component*>> startable_;
  std::uint64_t next_serial_ = 0;
  std::vector<SceneObject*> pending_lifecycle_;
  int batch_depth_ = 0;
  bool removal_pending_ = false;
  std::vector<SceneObject*> delayed_removals_;
  std::vector<Component*> removed_components_;
  std::uint64_t components_changed_ = 1;  // rises whenever a component comes or goes
  mutable std::unordered_map<std::type_index, TypedList> typed_;
  Scheduler scheduler_;
  ServiceSet services_;
  std::string source_name_;
  Loader loader_;
};

}  // namespace engine
