#include "platform/data/templates.hpp"

#include "platform/data/scene_file.hpp"

namespace engine {

Templates& Templates::instance() {
  // Never freed: the parsed templates are memory only, and a process's end need
  // not walk every one of them (a few milliseconds of every quit).
  static Templates& templates = *new Templates;
  return templates;
}

void Templates::set_folder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  cache_.clear();
}

void Templates::add(std::string name, Json description) {
  cache_[std::move(name)] = std::move(description);
}

static bool plain_name(std::string_view name) {
  // Template names are file names in one folder: no way out of it.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

bool Templates::exists(std::string_view name) {
  if (cache_.count(name)) return true;
  if (!plain_name(name) || folder_.empty()) return false;
  return std::filesystem::is_regular_file(folder_ / (std::string(name) + ".json"));
}

const Json& Templates::get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const std::filesystem::path file = folder_ / (std::string(name) + ".json");
  if (!plain_name(name)) throw LoadError(std::string(name), {}, {}, "not a template name");
  return cache_[std::string(name)] = read_json_file(file);
}

SceneObject& instantiate(Scene& scene, const TemplateRef& t, SceneObject* parent) {
  SceneObject& o = build_object(scene, Templates::instance().get(t.name), parent,
                                (Templates::instance().folder() / (t.name + ".json")).string());
  o.set_template_name(t.name);
  return o;
}

SceneObject& instantiate(Scene& scene, const TemplateRef& t, const Vec3& position,
                         const Quat& rotation, SceneObject* parent) {
  // Placed before its callbacks run, so created and enabled see where it stands.
  Scene::Batch batch(scene);
  SceneObject& o = instantiate(scene, t, parent);
  o.transform().set_position(position);
  o.transform().set_rotation(rotation);
  return o;
}

SceneObject& clone(SceneObject& original, SceneObject* parent) {
  Scene::Batch batch(original.scene());
  SceneObject& o = build_object(original.scene(), describe_object(original), parent,
                                "copy of " + original.path());
  o.set_template_name(original.template_name());
  if (!parent) {
    o.transform().set_position(original.transform().position());
    o.transform().set_rotation(original.transform().rotation());
  }
  return o;
}

}  // namespace engine
