/*
 * Converts text alignments to and from scene data, with one name table serving both directions.
 */
#include "platform/ui/text_anchor.hpp"

#include <array>

namespace engine {

namespace {
// The order must match TextAnchor, since an index here is cast straight to the enumeration and
// back: index 4 is MiddleCenter.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::optional<TextAnchor> text_anchor_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<TextAnchor>(i);
  return std::nullopt;
}

std::string_view text_anchor_name(TextAnchor a) { return kNames[static_cast<std::size_t>(a)]; }

void Codec<TextAnchor>::read(const Json& j, TextAnchor& v, const RefContext&) {
  if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
    v = static_cast<TextAnchor>(j.get<int>());
    return;
  }
  if (j.is_string())
    if (auto a = text_anchor_from_name(j.get<std::string>())) {
      v = *a;
      return;
    }
  // Reached by a whole number outside 0 to 8, an unknown name or another kind of value; v keeps
  // what it held.
  throw FieldError({}, "expected an alignment such as \"MiddleCenter\"");
}

}  // namespace engine
