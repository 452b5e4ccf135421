/*
 * Walks a dotted name one part at a time, starting from a field of the given component. Each later
 * part is tried as a key of the record reached, then as an index into a list, then, if the value
 * is a string, as a field on the scene object which that string names. A part that leads nowhere
 * ends in a ScenarioError.
 */
#include "app/scenario_fields.hpp"

#include <charconv>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/field_access.hpp"

namespace app {
namespace {

// Empty parts are kept, so "a..b" gives "a", "", "b", and even an empty name gives one part. That
// is why field_through can read parts[0] unchecked.
std::vector<std::string> parts_of(const std::string& dotted) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot; (dot = dotted.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(dotted.substr(start, dot - start));
  parts.push_back(dotted.substr(start));
  return parts;
}

// The first component on the referenced object that has the field.
std::optional<Json> through_reference(engine::Scene& scene, const std::string& path,
                                      const std::string& name) {
  engine::SceneObject* o = scene.find(path);
  if (!o) return std::nullopt;
  for (const auto& comp : o->components())
    if (auto v = engine::get_field(*comp, name)) return v;
  return std::nullopt;
}

// The whole part must be a number: "2" gives 2, while "2x", "-1" and an empty part give nothing.
std::optional<std::size_t> index_of(const std::string& part) {
  std::size_t i = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), i);
  if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return i;
}

}  // namespace

Json field_through(engine::Component& component, const std::string& dotted) {
  const std::vector<std::string> parts = parts_of(dotted);
  auto first = engine::get_field(component, parts[0]);
  if (!first)
    throw ScenarioError("\"field\": " + std::string(component.type_name()) + " has no field '" +
                        parts[0] + "'");
  Json v = *first;
  std::string reached = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::optional<Json> next;
    if (v.is_object() && v.contains(part)) {
      next = v[part];
    } else if (auto n = index_of(part); v.is_array() && n && *n < v.size()) {
      next = v[*n];
    } else if (v.is_string()) {
      next = through_reference(component.scene(), v.get<std::string>(), part);
    }
    if (!next)
      throw ScenarioError("\"field\": '" + reached + "' (" + v.dump().substr(0, 60) + ") has no '" +
                          part + "'");
    // next holds its own copy, so v can be replaced although the new value came from inside it.
    v = std::move(*next);
    reached += "." + part;
  }
  return v;
}

}  // namespace app
