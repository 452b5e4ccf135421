#pragma once
// The game's local notifications: an update notice shortly after start, and on
// each pause or resume a reminder, a removal or a test notification, by what
// became of the last notification sent.
#include "platform/core/component.hpp"
#include "platform/device/notification_service.hpp"

namespace game {

class MobileNotificationManager : public engine::Component {
  ENGINE_COMPONENT(MobileNotificationManager)
 public:
  void on_start() override;
  void on_app_pause(bool paused) override;

  engine::NotificationChannel defaultNotificationChannel;
  int last_identifier() const { return identifier; }

 private:
  static void subscribe_once(engine::NotificationService& service);
  int identifier = 0;
  bool started = false;
};

// An empty placeholder the scene carries.
class NotiicationManager : public engine::Component {
  ENGINE_COMPONENT(NotiicationManager)
};

}  // namespace game
