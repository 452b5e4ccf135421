#pragma once
// Shows delivered notifications through the desktop's notification service on
// the session bus, asked for at the first one shown. Without a session bus there
// is nothing to show them with: they are kept, and the log says so once.
#include <memory>
#include <string>

#include "platform/device/notification_service.hpp"

namespace engine {

// The sender as the desktop shows it: the application's name and icon.
struct NotificationSender {
  std::string app_name, icon;
};

std::unique_ptr<NotificationPresenter> make_desktop_notifications(NotificationSender sender);

}  // namespace engine
