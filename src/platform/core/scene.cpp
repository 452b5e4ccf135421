#include "platform/core/scene.hpp"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "platform/core/engine.hpp"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
  destroy_all();
  services_.clear();
}

SceneObject& Scene::create_object(std::string name, SceneObject* parent) {
  auto o = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject& ref = *o;
  ref.serial_ = ++next_serial_;
  objects_.push_back(std::move(o));
  index_tag(ref);
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    parent->restructured();
    ref.refresh_activity();
  }
  if (batch_depth_ > 0) {
    pending_lifecycle_.push_back(&ref);
  } else if (ref.active_in_hierarchy()) {
    ref.created_ = true;
  }
  return ref;
}

Scene::Batch::Batch(Scene& s) : scene_(s) { ++scene_.batch_depth_; }

Scene::Batch::~Batch() {
  if (--scene_.batch_depth_ > 0) return;
  auto pending = std::move(scene_.pending_lifecycle_);
  scene_.pending_lifecycle_.clear();
  for (SceneObject* o : pending)
    if (!o->marked_for_removal_ && o->active_in_hierarchy()) scene_.deliver_created_and_enabled(*o);
}

void Scene::register_component(Component& c) {
  ++components_changed_;
  c.order_ = ++next_serial_;
  components_.push_back(&c);
  SceneObject& o = c.object();
  if (batch_depth_ > 0 || !o.active_in_hierarchy()) return;
  o.created_ = true;
  c.created_ = true;
  c.on_created();
  if (c.enabled_ && !c.removed_ && !c.enable_delivered_ && o.active_in_hierarchy()) {
    c.enable_delivered_ = true;
    note_enabled(c);
    c.on_enable();
  }
}

// Brings up one object's components (not its children): created once, then enabled.
void Scene::deliver_created_and_enabled(SceneObject& o) {
  o.created_ = true;
  auto snapshot = o.components_;
  for (auto& c : snapshot) {
    if (c->removed_) continue;
    if (!c->created_) {
      c->created_ = true;
      c->on_created();
    }
  }
  for (auto& c : snapshot) {
    if (c->removed_ || !c->enabled_ || c->enable_delivered_ || !o.active_in_hierarchy()) continue;
    c->enable_delivered_ = true;
    note_enabled(*c);
    c->on_enable();
  }
}

void Scene::activate(SceneObject& root) {
  if (batch_depth_ > 0) {
    pending_lifecycle_.push_back(&root);
    return;
  }
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->active_in_hierarchy()) continue;
    deliver_created_and_enabled(*o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

void Scene::deactivate(SceneObject& root) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) {
      scheduler_.stop_routines_of(*c);
      if (c->enable_delivered_) {
        c->enable_delivered_ = false;
        note_live(*c);
        c->on_disable();
      }
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      if ((*it)->active_) stack.push_back(*it);
  }
}

void Scene::remove(SceneObject& object, double delay) {
  if (object.marked_for_removal_) return;
  if (delay > 0) {
    object.remove_at_ = time().time + delay;
    if (std::find(delayed_removals_.begin(), delayed_removals_.end(), &object) ==
        delayed_removals_.end())
      delayed_removals_.push_back(&object);
    return;
  }
  object.marked_for_removal_ = true;
  object.restructured();
  removal_pending_ = true;
}

void Scene::remove(Component& component) {
  if (component.removed_) return;
  component.removed_ = true;
  note_live(component);
  if (component.object_) component.object_->restructured();
  removed_components_.push_back(&component);
  removal_pending_ = true;
}

void Scene::discard_since(std::size_t count) {
  if (count >= objects_.size()) return;
  std::unordered_set<const SceneObject*> gone;
  for (std::size_t i = count; i < objects_.size(); ++i) gone.insert(objects_[i].get());
  auto is_gone = [&gone](const SceneObject* o) { return gone.count(o) > 0; };
  for (std::size_t i = count; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    o.marked_for_removal_ = true;
    o.restructured();
    // An older parent forgets its new child; the others go with their parents.
    if (o.parent_ && !is_gone(o.parent_)) {
      std::erase(o.parent_->children_, &o);
      o.parent_->restructured();
    }
    for (auto& c : o.components_) {
      scheduler_.stop_routines_of(*c);
      scheduler_.cancel_calls_of(*c, {});
      c->removed_ = true;
      forget_component(c.get());
      std::erase(removed_components_, c.get());
    }
  }
  std::erase_if(pending_lifecycle_, is_gone);
  std::erase_if(delayed_removals_, is_gone);
  // Frame stages walk components_ by index, so its holes close at removal time.
  removal_pending_ = true;
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(count), objects_.end());
  ++components_changed_;
}

void Scene::renew(const std::vector<SceneObject*>& roots) {
  std::unordered_set<const SceneObject*> moving;
  for (SceneObject* root : roots) {
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!moving.insert(o).second) continue;
      stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
  }
  auto stays = [&](const SceneObject* o) { return !moving.contains(o); };
  auto component_stays = [&](const Component* c) { return !c || stays(c->object_); };
  // Relative orders are kept; only the moved ones get new numbers, in their old order.
  const auto first = std::stable_partition(objects_.begin(), objects_.end(),
                                           [&](auto& o) { return stays(o.get()); });
  for (auto it = first; it != objects_.end(); ++it) {
    unindex_tag(**it);
    (*it)->serial_ = ++next_serial_;
    index_tag(**it);
  }
  const auto moved = std::stable_partition(components_.begin(), components_.end(), component_stays);
  for (auto it = moved; it != components_.end(); ++it) {
    Component* c = *it;
    const bool waiting = startable_.erase({c->order_, c}) > 0;
    drop_live(*c);
    c->order_ = ++next_serial_;
    if (waiting) startable_.emplace(c->order_, c);
    note_live(*c);
  }
  ++components_changed_;  // searches by type list them in the new order
  for (SceneObject* root : roots)
    if (SceneObject* parent = root->parent_) {
      std::erase(parent->children_, root);
      parent->children_.push_back(root);
      parent->restructured();
    }
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

SceneObject* Scene::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->parent_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) return o.get();
    if (SceneObject* found = o->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* Scene::find_by_name(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

namespace {
const std::vector<SceneObject*> kNoObjects;
}  // namespace

const std::vector<SceneObject*>& Scene::tagged(std::string_view tag) const {
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? kNoObjects : it->second;
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
  for (SceneObject* o : tagged(tag))
    if (o->active_in_hierarchy()) return o;
  return nullptr;
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : tagged(tag))
    if (o->active_in_hierarchy()) out.push_back(o);
  return out;
}

std::size_t Scene::count_with_tag(std::string_view tag) const {
  std::size_t n = 0;
  for (SceneObject* o : tagged(tag))
    if (o->active_in_hierarchy()) ++n;
  return n;
}

namespace {
bool earlier(const SceneObject* a, const SceneObject* b) { return a->serial() < b->serial(); }
}  // namespace

void Scene::index_tag(SceneObject& o) {
  ++tags_changed_;
  auto it = tagged_.find(o.tag_);
  if (it == tagged_.end()) it = tagged_.emplace(o.tag_, std::vector<SceneObject*>{}).first;
  auto& list = it->second;
  list.insert(std::upper_bound(list.begin(), list.end(), &o, earlier), &o);
}

void Scene::unindex_tag(SceneObject& o) {
  ++tags_changed_;
  auto it = tagged_.find(o.tag_);
  if (it == tagged_.end()) return;
  auto& list = it->second;
  auto at = std::lower_bound(list.begin(), list.end(), &o, earlier);
  if (at != list.end() && *at == &o) list.erase(at);
}

void Scene::set_source(std::string name, Loader loader) {
  source_name_ = std::move(name);
  loader_ = std::move(loader);
}

// Calls f on every component of the phase that is enabled on an active object,
// in creation order. Components added meanwhile wait for the next stage; one
// that comes alive during the pass is called in it if it comes later than the
// one called now, as a walk over the stage's whole list would.
template <class F>
void Scene::each_live_component(Phase phase, F&& f) {
  const auto& live = live_[std::countr_zero(static_cast<unsigned>(phase))];
  const std::uint64_t last_before = next_serial_;
  for (auto it = live.begin(); it != live.end() && it->first <= last_before;) {
    const std::uint64_t at = it->first;
    const std::uint64_t changes = live_changed_;
    f(*it->second);
    // Untouched, the set still holds this entry and the next: no search needed.
    if (live_changed_ == changes)
      ++it;
    else
      it = live.lower_bound({at + 1, nullptr});
  }
}

void Scene::note_enabled(Component& c) {
  if (!c.started_) startable_.emplace(c.order_, &c);
  note_live(c);
}

void Scene::note_live(Component& c) {
  const bool live = c.started_ && c.enable_delivered_ && !c.removed_;
  const unsigned phases = c.class_info().phases;
  ++live_changed_;
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(phases & (1u << p))) continue;
    if (live)
      live_[p].insert({c.order_, &c});
    else
      live_[p].erase({c.order_, &c});
  }
}

void Scene::drop_live(Component& c) {
  ++live_changed_;
  for (auto& live : live_) live.erase({c.order_, &c});
}

// In creation order. One enabled during the pass starts in it if it comes later
// than the one starting now, else next frame, as a walk over every component would.
void Scene::start_components() {
  std::uint64_t last = 0;
  for (auto it = startable_.begin(); it != startable_.end();
       it = startable_.upper_bound({last, nullptr})) {
    Component* c = it->second;
    last = it->first;
    startable_.erase(it);
    if (c->started_ || !c->enable_delivered_ || c->removed_) continue;
    c->started_ = true;
    note_live(*c);
    c->on_start();
  }
}

void Scene::fixed_step_components() {
  each_live_component(kPhysicsStep, [](Component& c) { c.on_physics_step(); });
}
void Scene::update_components() {
  each_live_component(kUpdate, [](Component& c) { c.on_update(); });
}
void Scene::late_update_components() {
  each_live_component(kLateUpdate, [](Component& c) { c.on_late_update(); });
}
void Scene::overlay_components() {
  each_live_component(kOverlay, [](Component& c) { c.on_overlay(); });
}

void Scene::app_pause_components(bool paused) {
  each_live_component(kAppPause, [paused](Component& c) { c.on_app_pause(paused); });
}

void Scene::process_removals(double game_time) {
  for (auto it = delayed_removals_.begin(); it != delayed_removals_.end();) {
    if ((*it)->remove_at_ <= game_time + 1e-7) {
      (*it)->marked_for_removal_ = true;
      (*it)->restructured();
      removal_pending_ = true;
      it = delayed_removals_.erase(it);
    } else {
      ++it;
    }
  }
  if (!removal_pending_) return;
  removal_pending_ = false;

  // Lone components first, then whole objects (a removed parent takes its children).
  auto components = std::move(removed_components_);
  removed_components_.clear();
  for (Component* c : components) {
    SceneObject& o = c->object();
    if (o.marked_for_removal_) continue;
    scheduler_.stop_routines_of(*c);
    scheduler_.cancel_calls_of(*c, {});
    if (c->enable_delivered_) {
      c->enable_delivered_ = false;
      note_live(*c);
      c->on_disable();
    }
    c->on_removed();
    forget_component(c);
    std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
  }

  std::vector<SceneObject*> marked;
  for (auto& o : objects_)
    if (o->marked_for_removal_ && (!o->parent_ || !o->parent_->marked_for_removal_))
      marked.push_back(o.get());
  for (SceneObject* o : marked) destroy_object(*o);

  // Timed entries go while their objects still exist: freeing comes last.
  std::erase_if(delayed_removals_, [](SceneObject* o) { return o->marked_for_removal_; });
  std::erase(components_, nullptr);
  std::erase_if(objects_, [](auto& o) { return o->marked_for_removal_; });
  ++components_changed_;  // a search made during the callbacks saw the freed ones
}

namespace {

// Nulls a component's one entry in a list, searching from the hint on, then
// before it; the hint moves past the entry found.
void null_entry(std::vector<Component*>& list, Component* c, std::size_t& from) {
  from = std::min(from, list.size());
  const auto hint = list.begin() + static_cast<std::ptrdiff_t>(from);
  auto it = std::find(hint, list.end(), c);
  if (it == list.end()) {
    it = std::find(list.begin(), hint, c);
    if (it == hint) return;
  }
  *it = nullptr;
  from = static_cast<std::size_t>(it - list.begin()) + 1;
}

}  // namespace

// Leaves a hole in the component list, which closes at the end of the removal
// step. Each component is in it once (attached once), so one entry is nulled.
void Scene::forget_component(Component* c) {
  ++components_changed_;
  startable_.erase({c->order_, c});
  drop_live(*c);
  null_entry(components_, c, forget_from_);
}

// Children first; afterwards nothing refers to the object but its own owner.
void Scene::destroy_object(SceneObject& o) {
  o.marked_for_removal_ = true;
  o.restructured();
  auto children = o.children_;
  for (SceneObject* child : children) destroy_object(*child);
  for (auto& c : o.components_) {
    scheduler_.stop_routines_of(*c);
    scheduler_.cancel_calls_of(*c, {});
    if (c->enable_delivered_) {
      c->enable_delivered_ = false;
      note_live(*c);
      c->on_disable();
    }
  }
  for (auto& c : o.components_) {
    if (!c->removed_) c->on_removed();
    c->removed_ = true;
    forget_component(c.get());
  }
  if (o.parent_ && !o.parent_->marked_for_removal_) {
    std::erase(o.parent_->children_, &o);
    o.parent_->restructured();
  }
}

void Scene::destroy_all() {
  scheduler_.clear();
  for (auto& o : objects_) {
    o->marked_for_removal_ = true;
    o->restructured();
  }
  // Index loop: a removal callback may still create objects.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->parent_) destroy_object(*objects_[i]);
  scheduler_.clear();
  // Objects are freed root first; children_ are raw pointers, nothing dereferences them now.
  objects_.clear();
  components_.clear();
  ++components_changed_;
  ++live_changed_;
  for (auto& live : live_) live.clear();
  startable_.clear();
  pending_lifecycle_.clear();
  delayed_removals_.clear();
  removed_components_.clear();
}

}  // namespace engine
