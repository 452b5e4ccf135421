#pragma once
// Recording a session (the seed, the scene, each frame's time, every input
// event and every scripted step with its frame) and playing it back frame for
// frame, so that the same hunt happens again. The file is one JSON line a
// record, written and flushed as the session goes: a session that dies keeps
// what it recorded up to its last frame. Once a second of the session it holds
// a checksum of the game's state, which a replay compares.
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/service.hpp"

namespace engine {
class Engine;
}

namespace app {

inline constexpr int kRecordingFormat = 2;

// Engine-wide: sees the input stage right after the input service.
class SessionRecorder : public engine::Service {
 public:
  // Opens the file at once; check ok() before the session starts. The advert cap
  // in force is kept with the rest: a replay shows the same adverts.
  SessionRecorder(std::filesystem::path file, std::string scene, std::uint64_t seed,
                  double frame_time, double advert_cap);
  bool ok() const { return static_cast<bool>(out_); }
  int order() const override;
  void on_input() override;
  void on_end_frame() override;

  // A non-input step of a scenario, to run again after the same frame.
  void record_step(const nlohmann::json& step, long frame);
  // Marks the end of the session; false, with a message, if any write failed.
  bool save(std::string& error);
  void attach();  // starts observing the input service

 private:
  void write(const nlohmann::json& line);
  std::filesystem::path file_;
  std::ofstream out_;
  bool touch_written_ = false;
  double last_dt_ = 0;
  long last_second_ = 0;
  int width_ = 0, height_ = 0;
  std::map<std::string, bool, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
};

// The recorder of this session, observing input; nullptr without a file. A
// file that cannot be written throws now, before anything runs.
SessionRecorder* start_recording(engine::Engine& engine, const std::string& file,
                                 const std::string& scene, std::uint64_t seed, double frame_time);

// Throws, saying what is wrong, for a recorded input that cannot be fed back.
void check_input(const nlohmann::json& input);

// Feeds a recording's inputs into the input stage of the frames they came in.
class SessionPlayer : public engine::Service {
 public:
  explicit SessionPlayer(const nlohmann::json& inputs);
  int order() const override;
  void on_input() override;

 private:
  std::multimap<long, nlohmann::json> by_frame_;
};

// Compares the game's state with a recording's checksums at their frames; the
// first difference stops the session.
class ReplayChecker : public engine::Service {
 public:
  explicit ReplayChecker(std::map<long, std::string> sums) : sums_(std::move(sums)) {}
  void on_end_frame() override;
  // Empty while in step; else names the first frame that differs.
  const std::string& failure() const { return failure_; }
  long checked() const { return checked_; }

 private:
  std::map<long, std::string> sums_;
  std::string failure_;
  long checked_ = 0;
  long last_good_ = 0;
};

}  // namespace app
