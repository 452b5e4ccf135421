/*
 * Turns a session saved as one JSON record per line into a Scenario for play_scenario. The first
 * line decides whether the file is a recording at all and gives the scene, seed and frame time;
 * Reader then sorts each later record into frame times, checksums, steps or device inputs. A
 * closing wait step is added so that play goes on to the last frame.
 */
#include "app/recording_file.hpp"

#include <fstream>
#include <sstream>

#include "app/session_recording.hpp"
#include "platform/data/fields.hpp"
#include "platform/data/scene_file.hpp"

namespace app {
namespace {

struct Reader {
  Scenario& sc;
  long frame = 0;  // of the last good record
  long end = 0;

  void header(const Json& h) {
    if (!h.contains("scene") || !h["scene"].is_string()) throw ScenarioError("no scene");
    sc.scene = h["scene"].get<std::string>();
    if (!h.contains("seed") || !h["seed"].is_number_unsigned())
      throw ScenarioError("\"seed\" must be a whole number, 0 or more");
    sc.seed = h["seed"].get<std::uint64_t>();
    sc.frame_time = engine::checked_number<double>(h.at("frame_time"));
    // The negated test turns away NaN too, and zero must not pass because record() divides by
    // frame_time.
    if (!(sc.frame_time > 0 && sc.frame_time <= 1.0 / 3))
      throw ScenarioError("frame_time must be in (0, 1/3]");
    // Older recordings have none: they were made, and replay, without a cap.
    if (h.contains("advert_cap")) sc.advert_cap = engine::checked_number<double>(h["advert_cap"]);
    if (!(sc.advert_cap >= 0)) throw ScenarioError("advert_cap must be seconds, 0 or more");
  }

  void record(const Json& r) {
    if (!r.is_object() || !r.contains("frame") || !r["frame"].is_number_unsigned())
      throw ScenarioError("a record needs its \"frame\"");
    const long f = r["frame"].get<long>();
    // Equal frames pass, since one frame can hold several records. At a frame_time of 1/60 the
    // upper bound is 3600 * 60 * 4 = 864000.
    if (f < frame || f > kMaxScenarioSeconds / sc.frame_time * 4)
      throw ScenarioError("frame " + std::to_string(f) + " out of order");
    if (r.contains("dt")) {
      const double dt = engine::checked_number<double>(r["dt"]);
      if (!(dt >= 0 && dt <= 1)) throw ScenarioError("\"dt\" must be seconds");
      sc.frame_times[f] = dt;
    } else if (r.contains("checksum")) {
      if (!r["checksum"].is_string()) throw ScenarioError("\"checksum\" must be a text");
      sc.checksums[f] = r["checksum"].get<std::string>();
    } else if (r.contains("step")) {
      Json s = r["step"];
      if (!s.is_object()) throw ScenarioError("\"step\" must be an object");
      // Puts the record's frame into the step, so that play_scenario waits for it before running
      // the step.
      s["frame"] = static_cast<std::uint64_t>(f);
      sc.steps.push_back(read_step(s, static_cast<int>(sc.steps.size())));
    } else if (r.contains("touch")) {
      sc.touch = true;
    } else if (r.contains("end")) {
      end = f;
    } else {
      check_input(r);
      sc.inputs.push_back(r);
    }
    // Moved on only once the record is accepted, so an error names the last good frame.
    frame = f;
  }
};

}  // namespace

std::optional<Scenario> read_recording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first)) return std::nullopt;
  const Json head = Json::parse(first, nullptr, false);
  // A scenario spread over several lines may start with a lone brace, which gives a discarded
  // value here and not an exception; the caller then reads the file as a scenario.
  if (!head.is_object() || head.value("recording", 0) != kRecordingFormat) return std::nullopt;
  Scenario sc;
  sc.file = file.string();
  Reader r{sc};
  int line_no = 1;
  try {
    r.header(head);
    std::string line;
    std::size_t bytes = first.size();
    while (std::getline(in, line)) {
      ++line_no;
      bytes += line.size();
      if (bytes > engine::kMaxJsonFileBytes) throw ScenarioError("the recording is too large");
      const bool cut = in.eof();  // the last line lacks its end: the session stopped mid-write
      const Json j = Json::parse(line, nullptr, false);
      // A last line without its newline is still taken if it parses; "cut" only picks the wording.
      if (j.is_discarded()) throw ScenarioError(cut ? "cut off" : "damaged (not a JSON record)");
      r.record(j);
    }
  } catch (const ScenarioError& e) {
    throw ScenarioError("recording line " + std::to_string(line_no) + ", after frame " +
                        std::to_string(r.frame) + ": " + e.what());
  } catch (const std::exception& e) {
    throw ScenarioError("recording line " + std::to_string(line_no) + ", after frame " +
                        std::to_string(r.frame) + ": " + e.what());
  }
  // Played to its last frame, whether the session ended or stopped.
  Json last = {{"do", "wait"}, {"frame", static_cast<std::uint64_t>(std::max(r.end, r.frame))}};
  // read_step looks "wait" up in the action table, so that action must be registered by now.
  sc.steps.push_back(read_step(last, static_cast<int>(sc.steps.size())));
  return sc;
}

}  // namespace app
