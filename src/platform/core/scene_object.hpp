#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children,
// a transform and components. Owned by its scene.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arg.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class Scene;

enum class Send { DontRequireReceiver, RequireReceiver };

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return scene_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  // The template this object is a copy of ("" for none), so copies can be counted.
  const std::string& template_name() const { return template_name_; }
  void set_template_name(std::string name) { template_name_ = std::move(name); }

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);
  bool marked_for_removal() const { return marked_for_removal_; }
  // Rises with every object its scene makes: creation order at a glance.
  std::uint64_t serial() const { return serial_; }
  // Every change of what an object is made of or where it hangs (its active flag,
  // parent, children or their order, components, removal, local scale, and what
  // a component reports, as a rectangle does) takes the next number of one
  // engine-wide count, so a reader can tell cheaply that none happened.
  std::uint64_t restructured_at() const { return restructured_at_; }
  // The latest such number of any of its children.
  std::uint64_t children_restructured_at() const { return children_restructured_at_; }
  static std::uint64_t last_restructure() { return last_restructure_; }
  void restructured() {
    restructured_at_ = ++last_restructure_;
    if (parent_) parent_->children_restructured_at_ = restructured_at_;
  }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Which of its scene's drawings last showed a renderer of this object or of
  // one below it (Scene::begin_drawing); 0 for never.
  std::uint64_t seen_in() const { return seen_in_; }
  // This object and those above it were drawn in that drawing.
  void mark_seen(std::uint64_t drawing) {
    for (SceneObject* o = this; o && o->seen_in_ != drawing; o = o->parent_) o->seen_in_ = drawing;
  }

  SceneObject* parent() const { return parent_; }
  // keep_world: the world position and rotation stay as they were.
  void set_parent(SceneObject* parent, bool keep_world = true);
  const std::vector<SceneObject*>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  // Children by index, name or path are found whether active or not.
  SceneObject* child(int index) const;
  SceneObject* find_child(std::string_view name) const;
  // A descendant by a path of child names: "Panel/Level_2".
  SceneObject* find(std::string_view path) const;
  int sibling_index() const;
  // Path from the scene root: "Canvas/Panel/Level_2".
  std::string path() const;
  bool is_descendant_of(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& add_component(std::shared_ptr<Component> c) { return attach(std::move(c)); }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    return out;
  }
  Component* get_component(std::string_view type_name) const;
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive);
    return out;
  }
  // This object and its parents, whether active or not.
  template <class T>
  T* get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }

  // Named messages. Returns whether any component answered.
  bool send_message(std::string_view name, const Arg& arg = {},
                    Send require = Send::DontRequireReceiver);
  bool send_message_upwards(std::string_view name, const Arg& arg = {},
                            Send require = Send::DontRequireReceiver);
  bool broadcast_message(std::string_view name, const Arg& arg = {},
                         Send require = Send::DontRequireReceiver);
  // A clip event of this object's own clip player or animator. It reaches the
  // clip-event entry points of that name on this object's enabled components;
  // only when no component here has one, enabled or not, does it go to their
  // named messages (a footstep), so a strike never lands on the animal's own
  // hit points.
  bool receive_clip_event(std::string_view name, const Arg& arg = {});

 private:
  friend class Scene;
  Component& attach(std::shared_ptr<Component> c);
  bool deliver(std::string_view name, const Arg& arg);
  void report_unanswered(std::string_view name, Send require) const;
  void refresh_activity();
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return;
    for (auto* t : get_components<T>()) out.push_back(t);
    for (auto* child : children_) child->collect_in_children(out, include_inactive);
  }

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string template_name_;
  int layer_ = 0;
  bool active_ = true;
  // Kept with every change of an active flag or a parent, so asking is free.
  bool active_in_hierarchy_ = true;
  bool created_ = false;
  bool marked_for_removal_ = false;
  double remove_at_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t restructured_at_ = ++last_restructure_;
  std::uint64_t children_restructured_at_ = 0;
  std::uint64_t seen_in_ = 0;
  static inline std::uint64_t last_restructure_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace engine
