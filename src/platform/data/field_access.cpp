/*
 * Reads or writes one field of a live component by running its own fields() over a JSON object,
 * with only() passing over every other name. References are paths from the scene root.
 */
#include "platform/data/field_access.hpp"

#include "platform/core/scene.hpp"
#include "platform/data/scene_file.hpp"

namespace engine {

std::optional<Json> get_field(Component& component, std::string_view name) {
  Json out = Json::object();
  PathRefs refs(component.scene());
  Fields f = Fields::writer(out, refs);
  f.only(name);
  component.fields(f);
  if (!f.found()) return std::nullopt;
  return out[std::string(name)];
}

void set_field(Component& component, std::string_view name, const Json& value) {
  Json in = Json::object();
  in[std::string(name)] = value;
  PathRefs refs(component.scene());
  Fields f = Fields::reader(in, refs);
  f.only(name);
  component.fields(f);
  // The key was put in above, so not found means undeclared.
  if (!f.found())
    throw FieldError(std::string(name), "no such field on " + std::string(component.type_name()));
}

}  // namespace engine
