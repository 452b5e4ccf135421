/*
 * Writes a session's inputs as JSON lines and feeds such inputs back by frame number, with state
 * checksums to show whether both runs agree. The recorder keeps the last written time step, screen
 * size, buttons and axes and writes changes to them, so a quiet frame adds no input lines. On
 * replay, the player checks and sorts the inputs when constructed, then hands each frame its own;
 * the checker compares sums at the end of a frame. start_recording must come before the first
 * frame, and save after the last.
 */
#include "app/session_recording.hpp"

#include <cmath>

#include "app/device_event_json.hpp"
#include "app/state_checksum.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"
#include "platform/device/ad_service.hpp"
#include "platform/input/input.hpp"

namespace app {

using nlohmann::json;

// Truncates a file already at that path. file_ is declared before out_ in the class, so it is set
// when out_ opens it. last_dt_ starts at frame_time: a session that keeps that step writes no dt
// line.
SessionRecorder::SessionRecorder(std::filesystem::path file, std::string scene, std::uint64_t seed,
                                 double frame_time, double advert_cap)
    : file_(std::move(file)), out_(file_, std::ios::trunc), last_dt_(frame_time) {
  write({{"recording", kRecordingFormat},
         {"scene", scene},
         {"seed", seed},
         {"frame_time", frame_time},
         {"advert_cap", advert_cap}});
  // Pushes the header out now, so a failed write already shows in ok().
  out_.flush();
}

void SessionRecorder::write(const json& line) { out_ << line.dump() << '\n'; }

int SessionRecorder::order() const { return engine::Input::kOrder + 1; }

void SessionRecorder::attach() {
  // The observer holds a bare this, so the recorder must outlive any event the input service may
  // report.
  engine::input().set_observer([this](const engine::DeviceEvent& e) {
    write({{"frame", engine::time().frame_count}, {"event", event_to_json(e)}});
  });
}

// Scripted presses of virtual buttons and axes are no device events: keep their changes.
void SessionRecorder::on_input() {
  const long frame = engine::time().frame_count;
  const auto& in = engine::input();
  // A window's frames last what they last: a replay steps each by the same time.
  if (const double dt = engine::time().unscaled_delta_time; dt != last_dt_) {
    // The comparison is exact: steps of 0.016, 0.016, 0.017 after a start of 0.016 write one line,
    // for the third.
    write({{"frame", frame}, {"dt", dt}});
    last_dt_ = dt;
  }
  // The interface lays out and hit-tests by the screen's size.
  if (const auto& sc = engine::screen(); sc.width != width_ || sc.height != height_) {
    // width_ and height_ start at 0, so the first frame with a real size writes it.
    write({{"frame", frame}, {"screen", {sc.width, sc.height}}});
    width_ = sc.width;
    height_ = sc.height;
  }
  // A replay takes the touch device's branches too.
  if (engine::is_touch_device() && !touch_written_) {
    write({{"frame", frame}, {"touch", true}});
    touch_written_ = true;
  }
  // These loops compare with last frame's copies, which are replaced only after them. An axis that
  // reads 0, 0.5, 0.5 and then disappears gives three lines: 0, 0.5 and null, and null makes the
  // player clear it.
  for (const auto& [name, held] : in.virtual_buttons())
    if (auto it = buttons_.find(name); it == buttons_.end() || it->second != held)
      write({{"frame", frame}, {"button", name}, {"held", held}});
  for (const auto& [name, value] : in.virtual_axes())
    if (auto it = axes_.find(name); it == axes_.end() || it->second != value)
      write({{"frame", frame}, {"axis", name}, {"value", value}});
  for (const auto& [name, value] : axes_)
    if (!in.virtual_axes().count(name))
      write({{"frame", frame}, {"axis", name}, {"value", nullptr}});
  buttons_ = {in.virtual_buttons().begin(), in.virtual_buttons().end()};
  axes_ = {in.virtual_axes().begin(), in.virtual_axes().end()};
}

// Once a second of the session, and every frame's records reach the disk.
void SessionRecorder::on_end_frame() {
  const auto& t = engine::time();
  // last_second_ starts at 0, so the first sum comes once a full second has passed. A jump from
  // 2.9 to 5.1 seconds writes one sum, not three.
  const long second = static_cast<long>(std::floor(t.unscaled_time));
  if (second > last_second_) {
    last_second_ = second;
    write({{"frame", t.frame_count},
           {"checksum", checksum_text(state_checksum(engine::Engine::current()))}});
  }
  out_.flush();
}

void SessionRecorder::record_step(const json& step, long frame) {
  // Works on a copy without the step's own timing keys; the frame it ran in goes beside it
  // instead.
  json s = step;
  s.erase("at");
  s.erase("after");
  s.erase("frames_before");
  // An aim's presses are in the inputs already.
  if (s.value("do", "") == "aim")
    for (const char* key : {"press", "hold", "release", "frames"}) s.erase(key);
  s.erase("frame");
  write({{"frame", frame}, {"step", s}});
}

bool SessionRecorder::save(std::string& error) {
  write({{"frame", engine::time().frame_count}, {"end", true}});
  // Flushing first brings out a late write error before the stream is tested. The stream's failed
  // state sticks, so an earlier failure is reported here too.
  out_.flush();
  if (!out_) error = "could not write the whole recording to " + file_.string();
  return static_cast<bool>(out_);
}

SessionRecorder* start_recording(engine::Engine& engine, const std::string& file,
                                 const std::string& scene, std::uint64_t seed, double frame_time) {
  if (file.empty()) return nullptr;
  const auto& ads = engine.service<engine::AdService>().provider();
  // Without an advert provider the cap is recorded as 0.
  const double cap = ads ? ads->interstitial_cap_seconds : 0;
  auto& recorder = engine.service<SessionRecorder>(file, scene, seed, frame_time, cap);
  if (!recorder.ok()) throw std::runtime_error("cannot write the recording to " + file);
  recorder.attach();
  return &recorder;
}

// Everything a recorded input needs is checked here, before the first frame:
// an error thrown from inside a frame would stop the game half-way through it.
void check_input(const json& i) {
  if (!i.is_object()) throw std::runtime_error("an input is an object: " + i.dump().substr(0, 80));
  if (i.contains("event")) {
    // Parsed only for the exception a bad event throws; the result is dropped.
    event_from_json(i["event"]);
  } else if (i.contains("button")) {
    if (!i["button"].is_string() || !i.at("held").is_boolean())
      throw std::runtime_error("a button input has a name and \"held\" true or false");
  } else if (i.contains("axis")) {
    if (!i["axis"].is_string() || !(i.at("value").is_null() || i["value"].is_number()))
      throw std::runtime_error("an axis input has a name and a number or null");
    if (!i["value"].is_null()) engine::checked_number<float>(i["value"]);
  } else if (i.contains("screen")) {
    const json& size = i["screen"];
    // checked_number vets both entries before the plain get<int> calls read them. [1280, 720]
    // passes; [0, 720] and [16385, 720] throw.
    if (!size.is_array() || size.size() != 2 || engine::checked_number<int>(size[0]) < 1 ||
        engine::checked_number<int>(size[1]) < 1 || size[0].get<int>() > 16384 ||
        size[1].get<int>() > 16384)
      throw std::runtime_error("a screen size is [width, height], 1 to 16384 pixels");
  }
}

SessionPlayer::SessionPlayer(const json& inputs) {
  if (!inputs.is_array()) throw std::runtime_error("\"inputs\" must be a list");
  for (const json& i : inputs) {
    check_input(i);
    // Inputs of the same frame keep their order in the list, since a multimap puts equal keys in
    // insertion order.
    by_frame_.emplace(engine::checked_number<long>(i.at("frame")), i);
  }
}

// One before the input service, where the recorder is one after it.
int SessionPlayer::order() const { return engine::Input::kOrder - 1; }

void SessionPlayer::on_input() {
  auto& in = engine::input();
  // A frame without inputs gives an empty range, and the loop does nothing.
  auto [first, last] = by_frame_.equal_range(engine::time().frame_count);
  for (auto it = first; it != last; ++it) {
    const json& i = it->second;
    if (i.contains("event")) {
      in.feed(event_from_json(i["event"]));
    } else if (i.contains("button")) {
      in.set_virtual_button(i["button"].get<std::string>(), i.at("held").get<bool>());
    } else if (i.contains("screen")) {
      engine::screen().width = i["screen"][0].get<int>();
      engine::screen().height = i["screen"][1].get<int>();
    } else if (i.contains("axis")) {
      if (i.at("value").is_null()) {
        in.clear_virtual_axis(i["axis"].get<std::string>());
      } else {
        in.set_virtual_axis(i["axis"].get<std::string>(), i["value"].get<float>());
      }
    }
  }
}

void ReplayChecker::on_end_frame() {
  const long frame = engine::time().frame_count;
  auto it = sums_.find(frame);
  // Frames without a recorded sum are skipped, and after the first mismatch nothing more is
  // compared, so failure_ keeps the earliest one.
  if (it == sums_.end() || !failure_.empty()) return;
  ++checked_;
  const std::string now = checksum_text(state_checksum(engine::Engine::current()));
  if (now == it->second) {
    last_good_ = frame;
    return;
  }
  // With sums at frames 60, 120 and 180 and a mismatch at 120, the text names 120 and gives 60 as
  // last in step, and checked_ is 2. A last frame of 0 means none matched.
  failure_ = "the replay differs from the recording at frame " + std::to_string(frame) +
             " (state checksum " + now + ", recorded " + it->second + "; last in step at frame " +
             std::to_string(last_good_) + ")";
  engine::Engine::current().quit();
}

}  // namespace app
