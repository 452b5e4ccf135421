#pragma once
// A bridge to the classes of the phone's runtime: find a class, make an object,
// read a static field, call a method. Every operation returns nothing when it
// fails, so a caller stops at the first failed step. The desktop has no such
// runtime; DesktopShareBridge understands just the text-sharing intent and
// copies the shared text to the clipboard instead.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

struct BridgeObject {
  int id = 0;
  bool operator==(const BridgeObject&) const = default;
};
using BridgeValue = std::variant<std::monostate, std::string, BridgeObject>;
using BridgeArgs = std::vector<BridgeValue>;

class RuntimeBridge {
 public:
  virtual ~RuntimeBridge() = default;
  virtual std::optional<BridgeObject> find_class(const std::string& name) = 0;
  virtual std::optional<BridgeObject> new_object(BridgeObject cls, const BridgeArgs& args) = 0;
  virtual std::optional<BridgeValue> get_static(BridgeObject cls, const std::string& field) = 0;
  virtual std::optional<BridgeValue> call(BridgeObject target, const std::string& method,
                                          const BridgeArgs& args) = 0;
  virtual std::optional<BridgeValue> call_static(BridgeObject cls, const std::string& method,
                                                 const BridgeArgs& args) = 0;
  // What the last started activity did, in words for the player; empty on a phone,
  // whose own chooser says it.
  virtual std::string last_notice() const { return {}; }
};

// The engine-wide bridge; absent until the platform installs one.
class BridgeService : public Service {
 public:
  RuntimeBridge* bridge() const { return bridge_.get(); }
  void set_bridge(std::unique_ptr<RuntimeBridge> b) { bridge_ = std::move(b); }

 private:
  std::unique_ptr<RuntimeBridge> bridge_;
};
BridgeService& runtime_bridge();

class DesktopShareBridge : public RuntimeBridge {
 public:
  // activity_class: the class whose static "currentActivity" is the running activity.
  explicit DesktopShareBridge(std::string activity_class);

  std::optional<BridgeObject> find_class(const std::string& name) override;
  std::optional<BridgeObject> new_object(BridgeObject cls, const BridgeArgs& args) override;
  std::optional<BridgeValue> get_static(BridgeObject cls, const std::string& field) override;
  std::optional<BridgeValue> call(BridgeObject target, const std::string& method,
                                  const BridgeArgs& args) override;
  std::optional<BridgeValue> call_static(BridgeObject cls, const std::string& method,
                                         const BridgeArgs& args) override;
  std::string last_notice() const override { return notice_; }

 private:
  struct Intent {
    std::string action, type, title;
    std::map<std::string, std::string> extras;
    std::optional<int> target;  // a chooser's intent
  };
  std::optional<BridgeValue> call_on_intent(Intent& intent, const std::string& method,
                                            const BridgeArgs& args);
  std::optional<BridgeValue> start_activity(const BridgeArgs& args);

  std::string activity_class_;
  std::map<int, Intent> intents_;
  int next_id_ = 100;
  std::string notice_;
};

}  // namespace engine
