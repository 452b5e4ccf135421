#pragma once
// Recording a session (the seed, the frame times, every input event and every
// scripted step with its frame) and playing it back frame for frame, so that
// the same hunt happens again.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/service.hpp"

namespace app {

// Engine-wide: sees the input stage right after the input service.
class SessionRecorder : public engine::Service {
 public:
  SessionRecorder(std::filesystem::path file, std::string scene, std::uint64_t seed,
                  double frame_time);
  int order() const override;
  void on_input() override;

  // A non-input step of a scenario, to run again after the same frame.
  void record_step(const nlohmann::json& step, long frame);
  // Writes the file; a recording that cannot be written is an error message.
  bool save(std::string& error) const;
  void attach();  // starts observing the input service

 private:
  std::filesystem::path file_;
  nlohmann::json out_;
  std::map<std::string, bool, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
};

// Feeds a recording's inputs into the input stage of the frames they came in.
class SessionPlayer : public engine::Service {
 public:
  explicit SessionPlayer(const nlohmann::json& inputs);
  int order() const override;
  void on_input() override;

 private:
  std::multimap<long, nlohmann::json> by_frame_;
};

}  // namespace app
