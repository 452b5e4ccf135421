#pragma once
// Scene and template files (JSON). An object lists its name, tag, layer, active
// flag, transform, components (type and fields) and children; "template" makes
// it a copy of a template. A bad file stops loading with a LoadError that names
// the file, the object path and the field, and leaves nothing behind: what it
// made so far is taken back before any of its components has run.
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/data/fields.hpp"

namespace engine {

class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string object, std::string field, std::string problem);
  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, object_, field_, problem_;
};

// Bounds no real file comes near; past them a file is refused, not read on
// for minutes or parsed until the stack runs out.
inline constexpr std::size_t kMaxJsonFileBytes = 64u << 20;
inline constexpr int kMaxJsonDepth = 256;

// Reads and parses a JSON file; a missing file, a syntax error, a number out
// of range or a file past the bounds above is a LoadError.
Json read_json_file(const std::filesystem::path& file);

// Builds the objects of a scene description ({"objects": [...]}) into scene.
void load_scene_json(Scene& scene, const Json& description, const std::string& file);
void load_scene_file(Scene& scene, const std::filesystem::path& file);
// A loader that reads the file again at each reload.
Scene::Loader scene_file_loader(std::filesystem::path file);
// The same, whose first load builds what read_ahead gives (the file read on a worker
// beside other start-up work; its failure is thrown at that load); reloads read the file.
Scene::Loader scene_file_loader(std::filesystem::path file, std::future<Json> read_ahead);

// Builds one object description (and its children) under parent. References
// without a leading "/" are relative to the new object.
SceneObject& build_object(Scene& scene, const Json& description, SceneObject* parent,
                          const std::string& file);

// Describes a live object as a template would; references inside it become relative.
Json describe_object(const SceneObject& object);

// Paths from the scene root, or from a root object when one is given.
class PathRefs : public RefContext {
 public:
  PathRefs(const Scene& scene, const SceneObject* root = nullptr) : scene_(scene), root_(root) {}
  SceneObject* resolve(std::string_view path) const override;
  std::string path_of(const SceneObject& object) const override;

 private:
  const Scene& scene_;
  const SceneObject* root_;
};

}  // namespace engine
