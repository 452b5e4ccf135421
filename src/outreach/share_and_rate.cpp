/*
 * Opens store pages and shares a text through Android's share chooser, reached by calls over the
 * runtime bridge. A click on the Android handler starts the ShareText routine, which hands subject
 * and body to share_through; that builds the intent, then the chooser, then starts the activity,
 * and reports the name of a failed step for the log. The page given to the constructor serves
 * twice, as the shared text and as the page RateUs opens. The two derived panels supply that page
 * and add one link each.
 */
#include "outreach/share_and_rate.hpp"

#include <optional>

#include "game/sniper_manager.hpp"
#include "outreach/store_pages.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/log.hpp"
#include "platform/device/address_opener.hpp"
#include "platform/device/runtime_bridge.hpp"

namespace game {

namespace {

using engine::BridgeArgs;
using engine::BridgeObject;
using engine::BridgeValue;

// Wraps an object as a call argument and keeps a missing one missing.
std::optional<BridgeValue> as_value(std::optional<BridgeObject> o) {
  if (!o) return std::nullopt;
  return BridgeValue{*o};
}

// The share intent, step by step; the first step that fails ends it.
bool share_through(engine::RuntimeBridge& bridge, const std::string& subject,
                   const std::string& body, std::string& failed) {
  // Records the name on failure and hands the result back, so each bridge call can be checked
  // where it is made.
  auto step = [&failed](const char* name, auto result) {
    if (!result) failed = name;
    return result;
  };
  auto intent_class = step("Intent class", bridge.find_class("android.content.Intent"));
  if (!intent_class) return false;
  auto intent = step("new Intent", bridge.new_object(*intent_class, {}));
  // The lookup is skipped without an intent, so the single check of send below also covers intent.
  auto send =
      intent ? step("ACTION_SEND", bridge.get_static(*intent_class, "ACTION_SEND")) : std::nullopt;
  if (!send || !step("setAction", bridge.call(*intent, "setAction", {*send})) ||
      !step("setType", bridge.call(*intent, "setType", {BridgeValue{std::string("text/plain")}})))
    return false;
  // One string serves as the static field to read and as the step name; for example EXTRA_TEXT is
  // looked up on the class and its value becomes the key for body.
  for (auto [field, value] : {std::pair{"EXTRA_SUBJECT", &subject}, {"EXTRA_TEXT", &body}}) {
    auto key = step(field, bridge.get_static(*intent_class, field));
    if (!key || !step("putExtra", bridge.call(*intent, "putExtra", {*key, BridgeValue{*value}})))
      return false;
  }
  auto host = step("host class", bridge.find_class(host_activity_class()));
  auto activity =
      host ? step("currentActivity", bridge.get_static(*host, "currentActivity")) : std::nullopt;
  // The result of as_value can be dereferenced here because an empty intent has already returned.
  auto chooser =
      activity
          ? step("createChooser",
                 bridge.call_static(*intent_class, "createChooser",
                                    {*as_value(intent), BridgeValue{std::string("Share Via")}}))
          : std::nullopt;
  // The activity has to be an object to receive startActivity; a value of another kind ends the
  // share.
  const BridgeObject* activity_object = activity ? std::get_if<BridgeObject>(&*activity) : nullptr;
  if (!chooser || !activity_object) return false;
  return bool(step("startActivity", bridge.call(*activity_object, "startActivity", {*chooser})));
}

void open_page(const std::string& address) { engine::address_opener().open(address); }

}  // namespace

ShareAndRate::ShareAndRate(std::string own_page) : body(std::move(own_page)) {}

void ShareAndRate::describe(engine::ClassBuilder& b) {
  b.on("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick)
      .on("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick)
      .on("RateUs", &ShareAndRate::RateUs)
      .on("GoToQuillfen", &ShareAndRate::GoToQuillfen)
      .on("GoToZephyrine", &ShareAndRate::GoToZephyrine)
      .on("GoToDrumlet", &ShareAndRate::GoToDrumlet)
      .on("GoToBrakemoor", &ShareAndRate::GoToBrakemoor);
}

void ShareAndRate::OnAndroidTextSharingClick() { start_routine(ShareText()); }

engine::Routine ShareAndRate::ShareText() {
  co_await engine::end_of_frame();
  engine::RuntimeBridge* bridge = engine::runtime_bridge().bridge();
  if (!bridge) {
    engine::log_warning("sharing: no bridge to the runtime");
    co_return;
  }
  std::string failed;
  if (!share_through(*bridge, subject, body, failed)) {
    engine::log_warning("sharing stopped: " + failed + " failed");
    co_return;
  }
  // The notice is read after the chooser has been started, and an empty one shows no message.
  if (const std::string notice = bridge->last_notice(); !notice.empty())
    SniperManager::OnShowMessage(notice);
}

void ShareAndRate::RateUs() { open_page(body); }
void ShareAndRate::GoToQuillfen() { open_page(store_pages().quillfen); }
void ShareAndRate::GoToZephyrine() { open_page(store_pages().zephyrine); }
void ShareAndRate::GoToDrumlet() { open_page(store_pages().drumlet); }
void ShareAndRate::GoToBrakemoor() { open_page(store_pages().brakemoor); }

ShareAndRateVelkrin::ShareAndRateVelkrin() : ShareAndRate(store_pages().velkrin) {}
void ShareAndRateVelkrin::GoToOskadel() { open_page(store_pages().oskadel); }
void ShareAndRateVelkrin::describe(engine::ClassBuilder& b) {
  // Static methods are not overridden, so the base's handlers are registered only through this
  // explicit call.
  ShareAndRate::describe(b);
  b.on("GoToOskadel", &ShareAndRateVelkrin::GoToOskadel);
}

ShareAndRateOskadel::ShareAndRateOskadel() : ShareAndRate(store_pages().oskadel) {}
void ShareAndRateOskadel::GoToVelkrin() { open_page(store_pages().velkrin); }
void ShareAndRateOskadel::describe(engine::ClassBuilder& b) {
  ShareAndRate::describe(b);
  b.on("GoToVelkrin", &ShareAndRateOskadel::GoToVelkrin);
}

ENGINE_REGISTER_COMPONENT(ShareAndRateVelkrin);
ENGINE_REGISTER_COMPONENT(ShareAndRateOskadel);

}  // namespace game
