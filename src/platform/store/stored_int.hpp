#pragma once
// Integer keys whose stored value is not a 32-bit integer: an older build, a
// hand edit or another tool may have written a text, a real or a wider number.
// They read as the number they hold, saturated to int, and each key warns once.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

int saturate_to_int(long long value);
// Whole decimal numbers only ("12", "-3", " 7 "); nullopt for anything else.
std::optional<int> int_from_text(std::string_view text);
// nullopt for NaN; fractions are dropped toward zero.
std::optional<int> int_from_real(double value);

class OddValueWarnings {
 public:
  // Logs one warning per key, naming what was stored and what it reads as.
  void warn(std::string_view key, std::string_view stored, std::optional<int> read_as);

 private:
  std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
