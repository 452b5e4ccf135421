/*
 * Runs what a widget's event is bound to. Each action picks its argument, finds its target, then
 * either sends a message to the whole object or calls one named component. A failed step logs a
 * warning and ends only that action, so the later ones still run.
 */
#include "platform/ui/ui_action.hpp"

#include <charconv>

#include "platform/core/log.hpp"
#include "platform/data/fields.hpp"

namespace engine {

void UiAction::fields(Fields& f) {
  f("target", target)("component", component)("action", action)("argument", argument);
}

namespace {

// A fixed argument as scene data writes it: a number, true/false, or a text.
Arg parse_argument(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be used up to count as a number: "2.5" becomes one, while "3 lives" stops
  // after the 3 and stays text.
  if (error == std::errc() && end == text.data() + text.size()) return number;
  return text;
}

void run(const UiAction& a, const Arg& value) {
  // A fixed argument replaces the widget's value: with "true" bound, the action gets a bool
  // whatever the slider shows.
  const Arg arg = a.argument.empty() ? value : parse_argument(a.argument);
  SceneObject* target = a.target.get();
  if (!target) {
    log_warning("Interface action '" + a.action + "' has no target object");
    return;
  }
  if (a.component.empty()) {
    if (!target->send_message(a.action, arg))
      log_warning("Interface action '" + a.action + "': nothing on '" + target->name() +
                  "' answers it");
    return;
  }
  Component* c = target->get_component(a.component);
  if (!c) {
    log_warning("Interface action '" + a.action + "': '" + target->name() + "' has no " +
                a.component);
  } else if (!c->call(a.action, arg)) {
    log_warning("Interface action '" + a.action + "': " + a.component + " has no such action");
  }
}

}  // namespace

void UiEvent::invoke(const Arg& value) const {
  // Copies: an action may change this widget's bindings or remove it.
  const auto actions_now = actions;
  const auto listeners_now = listeners_;
  for (const auto& a : actions_now) run(a, value);
  // Listeners get the event's own value, untouched by fixed arguments.
  for (const auto& l : listeners_now) l(value);
}

}  // namespace engine
