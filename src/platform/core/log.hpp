#pragma once
// Info, warning and error lines: to standard error and to a capture that tests
// and scenarios read back. Lines may be written from any thread (the scene loads
// beside the renderer's start); the capture is read back once the writers are done.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static Log& instance();

  void write(LogLevel level, std::string_view text);
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  // Lines written since the capture was last cleared.
  const std::vector<LogLine>& lines() const { return lines_; }
  void clear();
  bool contains(std::string_view text) const;

  // Tests and benchmarks silence standard error; the capture keeps working.
  void set_echo(bool echo) { echo_ = echo; }
  bool echo() const { return echo_; }

 private:
  mutable std::mutex mutex_;  // guards lines_
  std::vector<LogLine> lines_;
  bool echo_ = true;
};

inline void log_info(std::string_view text) { Log::instance().info(text); }
inline void log_warning(std::string_view text) { Log::instance().warning(text); }
inline void log_error(std::string_view text) { Log::instance().error(text); }

}  // namespace engine
