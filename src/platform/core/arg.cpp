/*
 * Reads whatever an Arg holds as a number or as text; an empty one gives 0 or an empty string.
 */
#include "platform/core/arg.hpp"

#include <charconv>
#include <cstdlib>

namespace engine {

double arg_number(const Arg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* d = std::get_if<double>(&a)) return *d;
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  // Takes a leading number, so "2.5m" gives 2.5 and "abc" gives 0.
  if (auto* s = std::get_if<std::string>(&a)) return std::strtod(s->c_str(), nullptr);
  return 0;
}

std::string arg_text(const Arg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  // Writes six decimals: 0.5 becomes "0.500000".
  if (auto* d = std::get_if<double>(&a)) return std::to_string(*d);
  if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
  return {};
}

}  // namespace engine
