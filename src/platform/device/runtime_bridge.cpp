/*
 * Imitates the few runtime classes and calls needed to share plain text, handing out integer ids
 * in place of objects. A caller finds the Intent class, makes an intent, fills in its action, type
 * and extras, may wrap it in a chooser, and passes it to startActivity on the current activity.
 * That last step checks the intent and copies its text to the clipboard. Names, methods or
 * arguments outside this path return nothing.
 */
#include "platform/device/runtime_bridge.hpp"

#include "platform/core/engine.hpp"
#include "platform/device/clipboard.hpp"

namespace engine {

namespace {

// Fixed ids stay below 100, where the ids of created intents start, so one number can't mean both.
constexpr int kIntentClass = 1;
constexpr int kActivityClass = 2;
constexpr int kActivity = 3;
constexpr const char* kIntentName = "android.content.Intent";

// Null both for a missing argument and for one of another type, so callers need a single test.
const std::string* text_at(const BridgeArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
const BridgeObject* object_at(const BridgeArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<BridgeObject>(&args[i]) : nullptr;
}

}  // namespace

BridgeService& runtime_bridge() { return Engine::current().service<BridgeService>(); }

DesktopShareBridge::DesktopShareBridge(std::string activity_class)
    : activity_class_(std::move(activity_class)) {}

std::optional<BridgeObject> DesktopShareBridge::find_class(const std::string& name) {
  if (name == kIntentName) return BridgeObject{kIntentClass};
  if (name == activity_class_) return BridgeObject{kActivityClass};
  return std::nullopt;
}

// Constructor arguments are ignored; the intent starts blank. The first one gets id 100, the next
// 101.
std::optional<BridgeObject> DesktopShareBridge::new_object(BridgeObject cls, const BridgeArgs&) {
  if (cls.id != kIntentClass) return std::nullopt;
  intents_[next_id_] = Intent{};
  return BridgeObject{next_id_++};
}

std::optional<BridgeValue> DesktopShareBridge::get_static(BridgeObject cls,
                                                          const std::string& field) {
  if (cls.id == kIntentClass) {
    if (field == "ACTION_SEND") return BridgeValue{std::string("android.intent.action.SEND")};
    if (field == "EXTRA_SUBJECT") return BridgeValue{std::string("android.intent.extra.SUBJECT")};
    if (field == "EXTRA_TEXT") return BridgeValue{std::string("android.intent.extra.TEXT")};
  }
  if (cls.id == kActivityClass && field == "currentActivity")
    return BridgeValue{BridgeObject{kActivity}};
  return std::nullopt;
}

std::optional<BridgeValue> DesktopShareBridge::call(BridgeObject target, const std::string& method,
                                                    const BridgeArgs& args) {
  if (target.id == kActivity && method == "startActivity") return start_activity(args);
  auto it = intents_.find(target.id);
  if (it == intents_.end()) return std::nullopt;
  return call_on_intent(it->second, method, args);
}

std::optional<BridgeValue> DesktopShareBridge::call_on_intent(Intent& intent,
                                                              const std::string& method,
                                                              const BridgeArgs& args) {
  // Each supported setter takes a string first, so this one check serves them all.
  const std::string* first = text_at(args, 0);
  if (!first) return std::nullopt;
  if (method == "setAction")
    intent.action = *first;
  else if (method == "setType")
    intent.type = *first;
  else if (method == "putExtra" && text_at(args, 1))
    intent.extras[*first] = *text_at(args, 1);
  else
    return std::nullopt;
  // An empty value means the call succeeded with no result, unlike nullopt, which means it failed.
  return BridgeValue{};
}

std::optional<BridgeValue> DesktopShareBridge::call_static(BridgeObject cls,
                                                           const std::string& method,
                                                           const BridgeArgs& args) {
  const BridgeObject* intent = object_at(args, 0);
  const std::string* title = text_at(args, 1);
  if (cls.id != kIntentClass || method != "createChooser" || !intent || !title ||
      !intents_.contains(intent->id))
    return std::nullopt;
  Intent chooser;
  chooser.title = *title;
  // A chooser is itself an intent that refers to another by id: wrapping intent 100 may give
  // chooser 101 with target 100.
  chooser.target = intent->id;
  intents_[next_id_] = chooser;
  return BridgeValue{BridgeObject{next_id_++}};
}

// A chooser of a plain-text send: the desktop's nearest thing is the clipboard.
std::optional<BridgeValue> DesktopShareBridge::start_activity(const BridgeArgs& args) {
  const BridgeObject* chooser = object_at(args, 0);
  if (!chooser || !intents_.contains(chooser->id)) return std::nullopt;
  const Intent& c = intents_[chooser->id];
  // Follows one level only: a chooser gives its target, a plain intent stands for itself. The
  // target was checked when the chooser was made and intents are not erased, so the lookup finds
  // it.
  const Intent* shared = c.target ? &intents_[*c.target] : &c;
  auto text = shared->extras.find("android.intent.extra.TEXT");
  // The clipboard comes last in the condition, so it is touched only once action, type and text
  // have all passed.
  if (shared->action != "android.intent.action.SEND" || shared->type != "text/plain" ||
      text == shared->extras.end() || !clipboard().set_text(text->second))
    return std::nullopt;
  notice_ = "Link copied to the clipboard";
  return BridgeValue{};
}

}  // namespace engine
