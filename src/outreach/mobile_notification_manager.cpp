/*
 * Sends a local notification when the component starts and reworks it on pause callbacks. Both
 * steps share identifier, the id of the notification sent last, whose status decides whether it is
 * rewritten, cancelled or followed by a new one. on_start has to come first, because it registers
 * the channel that the sends name and sets the id that on_app_pause looks up.
 */
#include "outreach/mobile_notification_manager.hpp"

#include <string>

#include "platform/core/log.hpp"

namespace game {

namespace {

constexpr const char* kChannel = "default_channel";

engine::Notification notice(const char* title, const char* text, double fire_time) {
  return {title, text, "app_icon_small", "app_icon_large", fire_time};
}

// A free function that holds no component, so the subscription does not depend on the component
// that made it.
void log_received(int id, const engine::Notification& n, const std::string& channel) {
  engine::log_info("Notification received : " + std::to_string(id) +
                   "\n\n Notification received: \n .Title: " + n.title + "\n .Body: " + n.text +
                   "\n .Channel: " + channel);
}

}  // namespace

// Once per process, not per scene start: a reload would otherwise log every
// notification once more.
void MobileNotificationManager::subscribe_once(engine::NotificationService& service) {
  // Keeps the serial of the service last subscribed to; a service with a different serial gets the
  // handler added again.
  static int subscribed_serial = 0;
  if (subscribed_serial == service.serial()) return;
  subscribed_serial = service.serial();
  service.received.add(log_received);
}

void MobileNotificationManager::on_start() {
  engine::NotificationService& service = engine::notifications();
  defaultNotificationChannel = {kChannel, "Default Channel", "For Generic notifications",
                                engine::NotificationImportance::Default};
  service.register_channel(defaultNotificationChannel);
  identifier =
      service.send(notice("Brakemoor", "Update Is Available", service.now() + 10), kChannel);
  subscribe_once(service);
  if (service.last_intent()) engine::log_info("App was opened with notification!");
  started = true;
}

// Whether the game paused or resumed is not looked at. A pause before start is
// ignored, so a launch never turns the start notice into the reminder.
void MobileNotificationManager::on_app_pause(bool) {
  if (!started) return;
  engine::NotificationService& service = engine::notifications();
  switch (service.status(identifier)) {
    case engine::NotificationStatus::Scheduled:
      // The id stays the same, so the next callback asks about this rewritten notice, now due at
      // once.
      service.update_scheduled(
          identifier, notice("Reminder Notification!", "You've paused Vendrick!", service.now()),
          kChannel);
      break;
    case engine::NotificationStatus::Delivered:
      service.cancel(identifier);
      break;
    case engine::NotificationStatus::Absent:
      // Storing the new id makes the next callback follow this notification instead of the absent
      // one.
      identifier = service.send(
          notice("Test Notification!", "This is a test notification!", service.now() + 10),
          kChannel);
      break;
    case engine::NotificationStatus::Unavailable:
      break;
  }
}

ENGINE_REGISTER_COMPONENT(MobileNotificationManager);
ENGINE_REGISTER_COMPONENT(NotiicationManager);

}  // namespace game
