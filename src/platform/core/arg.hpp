#pragma once
// The optional value a named message or a callable operation carries.
#include <string>
#include <variant>

#include "platform/core/numeric.hpp"

namespace engine {

using Arg = std::variant<std::monostate, bool, int, double, std::string>;

inline bool has_value(const Arg& a) { return !std::holds_alternative<std::monostate>(a); }

double arg_number(const Arg& a);  // 0 when absent or text
std::string arg_text(const Arg& a);

template <class T>
T arg_as(const Arg& a) {
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    return arg_number(a) != 0;
  } else if constexpr (std::is_integral_v<T>) {
    return truncate_to<T>(arg_number(a));  // a clip event's "1e20" must not be undefined
  } else if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<T>(arg_number(a));
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(truncate_to<int>(arg_number(a)));
  } else {
    return T(arg_text(a));
  }
}

}  // namespace engine
