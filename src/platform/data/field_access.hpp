#pragma once
// Reading and writing one field of a live component by name (scenarios, tools).
#include <optional>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/data/fields.hpp"

namespace engine {

// The field's value, or nothing when the class declares no such field.
std::optional<Json> get_field(Component& component, std::string_view name);
// Sets the field; throws FieldError for an unknown field or a wrong value.
void set_field(Component& component, std::string_view name, const Json& value);

}  // namespace engine
