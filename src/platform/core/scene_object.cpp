/*
 * Keeps a scene object's place in the hierarchy, its cached activity, its tag and its components,
 * and carries named messages to component handlers. A change of active flag or parent follows one
 * order: edit the links or flag, stamp the change so that kept search answers lapse, refresh the
 * cached activity of the subtree, and only then have the scene activate or deactivate it. Messages
 * all end in one delivery routine, which the public senders call for one object, its ancestors or
 * its active subtree.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

// The scene's tag lists hold raw pointers, so the object must leave its list before it is gone.
SceneObject::~SceneObject() { scene_.unindex_tag(*this); }

void SceneObject::set_tag(std::string tag) {
  if (tag.empty()) tag = "Untagged";
  if (tag == tag_) return;
  // The scene is handed only the object, so it leaves the old list while tag_ still holds the old
  // tag.
  scene_.unindex_tag(*this);
  tag_ = std::move(tag);
  scene_.index_tag(*this);
}

// Children follow only when this object's own answer changed.
void SceneObject::refresh_activity() {
  // Reads the parent's cached flag, so a parent is refreshed before its children. A switched-off
  // child under a parent coming on stays false, and its subtree is not visited.
  const bool now = active_ && (!parent_ || parent_->active_in_hierarchy_);
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  for (SceneObject* child : children_) child->refresh_activity();
}

void SceneObject::set_active(bool active) {
  if (active_ == active) return;
  const bool was = active_in_hierarchy();
  active_ = active;
  restructured();
  refresh_activity();
  const bool now = active_in_hierarchy();
  // Compares the effective state, not the flag: switching on an object under an inactive parent
  // gives false before and after, so the scene is not called.
  if (was && !now) scene_.deactivate(*this);
  if (!was && now) scene_.activate(*this);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
  // Hanging an object under its own descendant would close a loop that the walks along parent_
  // never leave.
  if (parent == parent_ || parent == this || (parent && parent->is_descendant_of(*this))) return;
  // Taken before the links change, since afterwards the pose would be worked out from the new
  // parent.
  const Vec3 world_pos = transform_.position();
  const Quat world_rot = transform_.rotation();
  const bool was = active_in_hierarchy();
  if (parent_) {
    std::erase(parent_->children_, this);
    // The old parent is stamped here because the object's own stamp below reaches only the parent
    // it has by then.
    parent_->restructured();
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->restructured();
  }
  restructured();
  refresh_activity();
  transform_.touch();  // the world pose follows the new parent
  if (keep_world) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
  }
  const bool now = active_in_hierarchy();
  if (was && !now) scene_.deactivate(*this);
  if (!was && now) scene_.activate(*this);
}

SceneObject* SceneObject::child(int index) const {
  return index >= 0 && index < child_count() ? children_[index] : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* o = this;
  // For "Panel//Level_2" the parts are "Panel", an empty one that stays put, then "Level_2". An
  // empty path gives this object; a missing child ends the walk with null.
  while (!path.empty() && o) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    o = part.empty() || part == "." ? o : o->find_child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

int SceneObject::sibling_index() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool SceneObject::is_descendant_of(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Component& SceneObject::attach(std::shared_ptr<Component> c) {
  c->object_ = this;
  // Taken before the move empties c; it stays valid as components_ owns the component.
  Component& ref = *c;
  components_.push_back(std::move(c));
  restructured();
  scene_.register_component(ref);
  return ref;
}

Component* SceneObject::get_component(std::string_view type_name) const {
  for (auto& c : components_)
    if (!c->removed_ && c->type_name() == type_name) return c.get();
  return nullptr;
}

bool SceneObject::deliver(std::string_view name, const Arg& arg) {
  bool answered = false;
  // Handlers may add components; walk a copy.
  auto snapshot = components_;
  for (auto& c : snapshot) {
    // Asked at each component's turn, so one disabled by an earlier handler is passed over.
    if (!c->is_active_and_enabled()) continue;
    if (const auto* h = c->class_info().find(name)) {
      (*h)(*c, arg);
      answered = true;
    }
  }
  return answered;
}

bool SceneObject::receive_clip_event(std::string_view name, const Arg& arg) {
  bool has_entry = false, answered = false;
  auto snapshot = components_;
  for (auto& c : snapshot) {
    const auto* h = c->class_info().find_clip_event(name);
    if (!h) continue;
    has_entry = true;  // a disabled striker still keeps the strike off the hit points
    if (!c->is_active_and_enabled()) continue;
    (*h)(*c, arg);
    answered = true;
  }
  // If the only entry belongs to a disabled component, the result is false and no named message is
  // sent.
  return has_entry ? answered : deliver(name, arg);
}

void SceneObject::report_unanswered(std::string_view name, Send require) const {
  if (require == Send::RequireReceiver)
    log_error("SendMessage " + std::string(name) + " has no receiver! (" + path() + ")");
}

bool SceneObject::send_message(std::string_view name, const Arg& arg, Send require) {
  const bool answered = deliver(name, arg);
  if (!answered) report_unanswered(name, require);
  return answered;
}

bool SceneObject::send_message_upwards(std::string_view name, const Arg& arg, Send require) {
  bool answered = false;
  // The |= does not short-circuit, so ancestors still get the message after one has answered.
  for (SceneObject* o = this; o; o = o->parent_) answered |= o->deliver(name, arg);
  if (!answered) report_unanswered(name, require);
  return answered;
}

bool SceneObject::broadcast_message(std::string_view name, const Arg& arg, Send require) {
  bool answered = false;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->active_in_hierarchy()) continue;
    answered |= o->deliver(name, arg);
    // Pushed in reverse so the first child is popped first: with children A and B, A's whole
    // subtree is served before B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  if (!answered) report_unanswered(name, require);
  return answered;
}

}  // namespace engine
