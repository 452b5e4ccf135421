#include "app/session_recording.hpp"

#include <fstream>

#include "app/device_event_json.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/fields.hpp"
#include "platform/input/input.hpp"

namespace app {

using nlohmann::json;

SessionRecorder::SessionRecorder(std::filesystem::path file, std::string scene, std::uint64_t seed,
                                 double frame_time)
    : file_(std::move(file)) {
  out_ = {{"recording", 1},           {"scene", scene},          {"seed", seed},
          {"frame_time", frame_time}, {"inputs", json::array()}, {"steps", json::array()}};
}

int SessionRecorder::order() const { return engine::Input::kOrder + 1; }

void SessionRecorder::attach() {
  engine::input().set_observer([this](const engine::DeviceEvent& e) {
    out_["inputs"].push_back({{"frame", engine::time().frame_count}, {"event", event_to_json(e)}});
  });
}

// Scripted presses of virtual buttons and axes are no device events: keep their changes.
void SessionRecorder::on_input() {
  const long frame = engine::time().frame_count;
  const auto& in = engine::input();
  // A replay takes the touch device's branches too.
  if (engine::is_touch_device() && !out_.contains("touch")) out_["touch"] = true;
  for (const auto& [name, held] : in.virtual_buttons())
    if (auto it = buttons_.find(name); it == buttons_.end() || it->second != held)
      out_["inputs"].push_back({{"frame", frame}, {"button", name}, {"held", held}});
  for (const auto& [name, value] : in.virtual_axes())
    if (auto it = axes_.find(name); it == axes_.end() || it->second != value)
      out_["inputs"].push_back({{"frame", frame}, {"axis", name}, {"value", value}});
  for (const auto& [name, value] : axes_)
    if (!in.virtual_axes().count(name))
      out_["inputs"].push_back({{"frame", frame}, {"axis", name}, {"value", nullptr}});
  buttons_ = {in.virtual_buttons().begin(), in.virtual_buttons().end()};
  axes_ = {in.virtual_axes().begin(), in.virtual_axes().end()};
  out_["frames"] = frame;
}

void SessionRecorder::record_step(const json& step, long frame) {
  json s = step;
  s.erase("at");
  s.erase("after");
  s.erase("frames_before");
  // An aim's presses are in the inputs already.
  if (s.value("do", "") == "aim")
    for (const char* key : {"press", "hold", "release", "frames"}) s.erase(key);
  s["frame"] = frame;
  out_["steps"].push_back(std::move(s));
}

bool SessionRecorder::save(std::string& error) const {
  std::ofstream f(file_);
  f << out_.dump(1) << "\n";
  if (!f) error = "cannot write the recording to " + file_.string();
  return static_cast<bool>(f);
}

namespace {

// Everything a recorded input needs is checked here, before the first frame:
// an error thrown from inside a frame would stop the game half-way through it.
void check_input(const json& i) {
  if (!i.is_object()) throw std::runtime_error("an input is an object: " + i.dump().substr(0, 80));
  if (i.contains("event")) {
    event_from_json(i["event"]);
  } else if (i.contains("button")) {
    if (!i["button"].is_string() || !i.at("held").is_boolean())
      throw std::runtime_error("a button input has a name and \"held\" true or false");
  } else if (i.contains("axis")) {
    if (!i["axis"].is_string() || !(i.at("value").is_null() || i["value"].is_number()))
      throw std::runtime_error("an axis input has a name and a number or null");
    if (!i["value"].is_null()) engine::checked_number<float>(i["value"]);
  }
}

}  // namespace

SessionPlayer::SessionPlayer(const json& inputs) {
  if (!inputs.is_array()) throw std::runtime_error("\"inputs\" must be a list");
  for (const json& i : inputs) {
    check_input(i);
    by_frame_.emplace(engine::checked_number<long>(i.at("frame")), i);
  }
}

int SessionPlayer::order() const { return engine::Input::kOrder - 1; }

void SessionPlayer::on_input() {
  auto& in = engine::input();
  auto [first, last] = by_frame_.equal_range(engine::time().frame_count);
  for (auto it = first; it != last; ++it) {
    const json& i = it->second;
    if (i.contains("event")) {
      in.feed(event_from_json(i["event"]));
    } else if (i.contains("button")) {
      in.set_virtual_button(i["button"].get<std::string>(), i.at("held").get<bool>());
    } else if (i.contains("axis")) {
      if (i.at("value").is_null()) {
        in.clear_virtual_axis(i["axis"].get<std::string>());
      } else {
        in.set_virtual_axis(i["axis"].get<std::string>(), i["value"].get<float>());
      }
    }
  }
}

}  // namespace app
