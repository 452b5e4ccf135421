// Scenario steps on the game's own entry points and shared state: the pop-ups
// and ends of a hunt that the manager offers to everyone, and its two flags.
#include "app/scenario.hpp"
#include "game/sniper_manager.hpp"
#include "platform/core/numeric.hpp"

namespace app {
namespace {

int int_arg(const Step& s) {
  const double v = number_of(s.fields, "arg");
  return engine::truncate_to_int(v);
}

// The table is built on the first call and kept. Each entry reads "arg" for itself, as a number or
// as text, so OnGameOver and OnLevelWon need no "arg" in the step.
const std::map<std::string, std::function<void(const Step&)>>& entry_points() {
  static const std::map<std::string, std::function<void(const Step&)>> table = {
      {"OnShowScore", [](const Step& s) { game::SniperManager::OnShowScore(int_arg(s)); }},
      {"OnHeadShot", [](const Step& s) { game::SniperManager::OnHeadShot(int_arg(s)); }},
      {"OnShowMessage",
       [](const Step& s) { game::SniperManager::OnShowMessage(text_of(s.fields, "arg")); }},
      {"OnGameOver", [](const Step&) { game::SniperManager::OnGameOver(); }},
      {"OnLevelWon", [](const Step&) { game::SniperManager::OnLevelWon(); }},
  };
  return table;
}

// Hands out a reference to the manager's own static, so one lookup serves both the write in
// set_static and the read in probe_static.
bool& flag(const std::string& name) {
  if (name == "GameEnd") return game::SniperManager::GameEnd;
  if (name == "_GameStarted") return game::SniperManager::_GameStarted;
  throw ScenarioError("\"name\": no shared flag '" + name + "' (GameEnd, _GameStarted)");
}

void call_static(const Step& s, ScenarioContext&) {
  const std::string name = text_of(s.fields, "name");
  auto it = entry_points().find(name);
  if (it == entry_points().end()) throw ScenarioError("\"name\": no entry point '" + name + "'");
  it->second(s);
}

void set_static(const Step& s, ScenarioContext&) {
  // The right side of an assignment is evaluated first, so "value" is read before the name is
  // looked up. An error in either leaves the flag as it was.
  flag(text_of(s.fields, "name")) = flag_of(s.fields, "value");
}

void probe_static(const Step& s, ScenarioContext& c) { c.emit(s, flag(text_of(s.fields, "name"))); }

// Initialising this constant runs the lambda, which adds the steps to the shared tables without a
// call from elsewhere. The constant's value carries no meaning.
const bool registered = [] {
  scenario_actions()["call_static"] = call_static;
  scenario_actions()["set_static"] = set_static;
  scenario_probes()["static"] = probe_static;
  return true;
}();

}  // namespace
}  // namespace app
