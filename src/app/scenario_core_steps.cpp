// Scenario steps on objects, components, fields, stored keys, time and the log.
#include "app/scenario.hpp"
#include "app/scenario_fields.hpp"
#include "platform/core/log.hpp"
#include "platform/data/field_access.hpp"
#include "platform/data/fields.hpp"
#include "platform/store/settings.hpp"

namespace app {
namespace {

// The order of the tests matters: is_number is also true for integers, so 3 must be caught first
// to arrive as an int, while 3.0 arrives as a double. Without "arg" the result is a default Arg.
engine::Arg arg_of(const Json& step) {
  if (!step.contains("arg")) return {};
  const Json& a = step["arg"];
  if (a.is_boolean()) return a.get<bool>();
  if (a.is_number_integer()) return a.get<int>();
  if (a.is_number()) return a.get<double>();
  if (a.is_string()) return a.get<std::string>();
  throw ScenarioError("\"arg\" must be a number, a text or true/false");
}

// An operation the component does not accept is an error here, unlike in message below, where the
// step passes whatever the object does with the text.
void call(const Step& s, ScenarioContext& c) {
  engine::Component& comp = c.component(s.fields);
  const std::string name = text_of(s.fields, "name");
  if (!comp.call(name, arg_of(s.fields)))
    throw ScenarioError(std::string(comp.type_name()) + " has no operation '" + name + "'");
}

void message(const Step& s, ScenarioContext& c) {
  c.object(s.fields).send_message(text_of(s.fields, "name"), arg_of(s.fields));
}

void set_field(const Step& s, ScenarioContext& c) {
  if (!s.fields.contains("value")) throw ScenarioError("needs \"value\"");
  engine::set_field(c.component(s.fields), text_of(s.fields, "field"), s.fields["value"]);
}

// Integers and texts are told apart by how the JSON is written: 2 is stored as an integer, while
// 2.0 and true are refused.
void set_key(const Step& s, ScenarioContext&) {
  const std::string key = text_of(s.fields, "key");
  if (!s.fields.contains("value")) throw ScenarioError("needs \"value\"");
  const Json& v = s.fields["value"];
  if (v.is_number_integer()) {
    engine::settings().set_int(key, engine::checked_number<int>(v));
  } else if (v.is_string()) {
    engine::settings().set_text(key, v.get<std::string>());
  } else {
    throw ScenarioError("a stored value is an integer or a text");
  }
}

void set_active(const Step& s, ScenarioContext& c) {
  if (!s.fields.contains("value") || !s.fields["value"].is_boolean())
    throw ScenarioError("needs \"value\": true or false");
  c.object(s.fields).set_active(s.fields["value"].get<bool>());
}

// Zero is allowed; only negative scales are refused.
void time_scale(const Step& s, ScenarioContext& c) {
  if (!s.fields.contains("value") || !s.fields["value"].is_number() ||
      s.fields["value"].get<double>() < 0)
    throw ScenarioError("needs \"value\": a time scale of 0 or more");
  c.engine().time().time_scale = s.fields["value"].get<double>();
}

// The application loses or regains the foreground, as a phone's home key does.
void app_pause(const Step& s, ScenarioContext& c) {
  if (!s.fields.contains("value") || !s.fields["value"].is_boolean())
    throw ScenarioError("needs \"value\": true to pause, false to resume");
  c.engine().set_paused(s.fields["value"].get<bool>());
}

void wait(const Step& s, ScenarioContext& c) {
  // "frames": run that many frames now; seconds go through "after".
  const double frames = s.fields.contains("frames") ? number_of(s.fields, "frames") : 0;
  // At a frame time of 1/60 up to 216000 frames pass. The negated test also refuses NaN, which
  // must not reach the cast below.
  if (!(frames >= 0 && frames <= kMaxScenarioSeconds / c.frame_time))
    throw ScenarioError("\"frames\" must be a number of frames within the scenario's bound");
  // The cast drops a fraction, so 2.7 runs 2 frames. Without "frames" nothing runs here, since
  // play_scenario has done the waiting before calling the handler.
  c.step_frames(static_cast<long>(frames));
}

void probe_field(const Step& s, ScenarioContext& c) {
  c.emit(s, field_through(c.component(s.fields), text_of(s.fields, "field")));
}

// "as" picks the reading and is "int" when left out; a missing integer then reads as "default", or
// 0.
void probe_key(const Step& s, ScenarioContext& c) {
  const std::string key = text_of(s.fields, "key");
  const std::string as = s.fields.value("as", std::string("int"));
  auto& store = engine::settings();
  if (as == "int") {
    c.emit(s, store.get_int(key, s.fields.value("default", 0)));
  } else if (as == "text") {
    auto t = store.get_text(key);
    // A missing text reads as null, so an expectation can tell it from an empty one.
    c.emit(s, t ? Json(*t) : Json(nullptr));
  } else if (as == "has") {
    c.emit(s, store.has_key(key));
  } else {
    throw ScenarioError("\"as\" is int, text or has");
  }
}

void probe_active(const Step& s, ScenarioContext& c) {
  c.emit(s, c.object(s.fields).active_in_hierarchy());
}

void probe_tag_count(const Step& s, ScenarioContext& c) {
  c.emit(s, c.engine().scene().count_with_tag(text_of(s.fields, "tag")));
}

// Given as an array so that each coordinate is compared with the tolerance of compare(), which
// absorbs float rounding.
void probe_position(const Step& s, ScenarioContext& c) {
  const engine::Vec3 p = c.object(s.fields).transform().position();
  c.emit(s, Json::array({p.x, p.y, p.z}));
}

// Lines not read yet that hold the filter; they are read now, the rest stay.
// Where the object faces, a unit vector: where an aim turned it.
void probe_forward(const Step& s, ScenarioContext& c) {
  const engine::Vec3 f = c.object(s.fields).transform().forward();
  c.emit(s, Json::array({f.x, f.y, f.z}));
}

// Which lines were read is kept in the context, one flag per line, so it carries over from one log
// probe to the next. With no match the value is an empty array, so "expect": [] checks that
// nothing new holds the filter.
void probe_log(const Step& s, ScenarioContext& c) {
  const auto& lines = engine::Log::instance().lines();
  const std::string filter = s.fields.contains("filter") ? text_of(s.fields, "filter") : "";
  if (c.log_read.size() > lines.size()) c.log_read.clear();  // the log was emptied: all new
  // Lines added since the last probe get a false flag, and the flags now match the lines index for
  // index, as the loop needs.
  c.log_read.resize(lines.size(), false);
  Json out = Json::array();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!c.log_read[i] && lines[i].text.find(filter) != std::string::npos) {
      out.push_back(lines[i].text);
      // Marked before emit, so a line counts as read even if the expectation then fails.
      c.log_read[i] = true;
    }
  c.emit(s, out);
}

// Initialising this constant fills the tables as a side effect; its value carries nothing. A
// handler missing from here is an unknown name to read_step, and "wait" is also needed by
// read_recording, which ends each recording with one.
const bool registered = [] {
  auto& a = scenario_actions();
  a["call"] = call;
  a["message"] = message;
  a["set_field"] = set_field;
  a["set_key"] = set_key;
  a["set_active"] = set_active;
  a["time_scale"] = time_scale;
  a["wait"] = wait;
  a["app_pause"] = app_pause;
  auto& p = scenario_probes();
  p["field"] = probe_field;
  p["key"] = probe_key;
  p["active"] = probe_active;
  p["tag_count"] = probe_tag_count;
  p["position"] = probe_position;
  p["log"] = probe_log;
  p["forward"] = probe_forward;
  return true;
}();

}  // namespace
}  // namespace app
