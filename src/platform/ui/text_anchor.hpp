#pragma once
// Where text sits in its rectangle.
#include <optional>
#include <string_view>

#include "platform/data/fields.hpp"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

std::optional<TextAnchor> text_anchor_from_name(std::string_view name);
std::string_view text_anchor_name(TextAnchor a);

// Written by name ("MiddleCenter"); the number of the enumeration is read too.
template <>
struct Codec<TextAnchor> {
  static void read(const Json& j, TextAnchor& v, const RefContext&);
  static Json write(TextAnchor v, const RefContext&) { return std::string(text_anchor_name(v)); }
};

}  // namespace engine
