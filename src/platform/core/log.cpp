/*
 * Keeps written lines in a mutex-guarded list and, unless echo is off, prints them to standard
 * error with a tag for warnings and errors. Searching and clearing take the same lock as writing.
 */
#include "platform/core/log.hpp"

#include <cstdio>

namespace engine {

Log& Log::instance() {
  static Log log;
  return log;
}

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  // Keep the capture bounded in long sessions; tests read only recent lines.
  if (lines_.size() >= 100000) lines_.erase(lines_.begin(), lines_.begin() + 50000);
  lines_.push_back({level, std::string(text)});
  if (!echo_) return;
  const char* tag = level == LogLevel::Error     ? "error: "
                    : level == LogLevel::Warning ? "warning: "
                                                 : "";
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool Log::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
