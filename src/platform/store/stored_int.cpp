/*
 * Reads stored text and reals as int. Text is parsed as a 64-bit number and then saturated, reals
 * are held to the int limits before the cast, and input that holds no number gives nullopt. The
 * warner logs a key once in its own lifetime.
 */
#include "platform/store/stored_int.hpp"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/core/log.hpp"

namespace engine {

int saturate_to_int(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::optional<int> int_from_text(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // from_chars consumes all the digits even when they overflow long long, so the end check above
  // passes and the sign picks the limit: "99999999999999999999" reads as INT_MAX.
  if (ec == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
  if (ec != std::errc()) return std::nullopt;
  return saturate_to_int(value);
}

std::optional<int> int_from_real(double value) {
  if (std::isnan(value)) return std::nullopt;
  // Casting a double outside int's range is undefined, so the limits are settled first: 3e9 gives
  // INT_MAX, -2.7 gives -2.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

void OddValueWarnings::warn(std::string_view key, std::string_view stored,
                            std::optional<int> read_as) {
  if (!warned_.emplace(key).second) return;
  const std::string meaning =
      read_as ? "reads as " + std::to_string(*read_as) : std::string("is not a number");
  constexpr std::size_t kShown = 40;
  std::string shown(stored.substr(0, kShown));
  if (stored.size() > kShown) shown += "...";
  log_warning("settings store: \"" + std::string(key) + "\" holds " + shown +
              ", not a 32-bit integer; it " + meaning);
}

}  // namespace engine
