#pragma once
// Templates: stored object descriptions (assets/templates/NAME.json) copied into
// the scene at run time. References inside a template point into the copy.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class Templates {
 public:
  static Templates& instance();

  // Where NAME.json files live; parsed files are cached.
  void set_folder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  // Templates made in code (tests, generated content) sit beside the files.
  void add(std::string name, Json description);
  bool exists(std::string_view name);
  // The parsed description; throws LoadError for a missing or bad file.
  const Json& get(std::string_view name);
  void clear() { cache_.clear(); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, Json, std::less<>> cache_;
};

// Copies a template into the scene under parent at a world position and rotation.
SceneObject& instantiate(Scene& scene, const TemplateRef& t, SceneObject* parent = nullptr);
SceneObject& instantiate(Scene& scene, const TemplateRef& t, const Vec3& position,
                         const Quat& rotation, SceneObject* parent = nullptr);
// Copies a live object with its children, components and field values.
SceneObject& clone(SceneObject& original, SceneObject* parent = nullptr);

}  // namespace engine
