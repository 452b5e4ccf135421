#pragma once
// Shows delivered notifications through the desktop's notification service on
// the session bus. Without a session bus there is nothing to show them with:
// make_desktop_notifications() then returns null and the game says so once.
#include <memory>

#include "platform/device/notification_service.hpp"

namespace engine {

std::unique_ptr<NotificationPresenter> make_desktop_notifications();

}  // namespace engine
