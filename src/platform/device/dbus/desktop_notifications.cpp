/*
 * Shows notifications by calling the desktop's notification service over a private D-Bus session
 * connection, opened by the first show(). A successful show() records the id from the service's
 * reply under the caller's id, so a later show() replaces that popup and remove() can close it.
 * show() waits for its reply, while remove() sends and moves on. If the connection fails, show()
 * returns false from then on.
 */
#include "platform/device/dbus/desktop_notifications.hpp"

#include <dbus/dbus.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/log.hpp"

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kReplyTimeoutMs = 500;

// Drops the message's reference on every return path. A null message, from a failed creation or a
// call without a reply, is left alone. Copying an owner would drop the reference twice.
struct MessageOwner {
  DBusMessage* m;
  ~MessageOwner() {
    if (m) dbus_message_unref(m);
  }
};

// The bus's urgency hint: 0 low, 1 normal, 2 critical.
unsigned char urgency(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None:
    case NotificationImportance::Low:
      return 0;
    case NotificationImportance::High:
      return 2;
    default:
      return 1;
  }
}

// Builds the a{sv} hints argument with a single entry whose value is a byte in a variant.
// Containers close in the reverse order of opening, because a parent iterator can't be used while
// its child is open.
void append_urgency_hint(DBusMessageIter& args, unsigned char level) {
  DBusMessageIter hints, entry, variant;
  const char* key = "urgency";
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
  dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &level);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(&hints, &entry);
  dbus_message_iter_close_container(&args, &hints);
}

// The bus is asked for at the first notification, not as the game starts: with no
// session bus, asking forks the whole game to look for one.
class DesktopNotifications : public NotificationPresenter {
 public:
  explicit DesktopNotifications(NotificationSender sender) : sender_(std::move(sender)) {}
  ~DesktopNotifications() override {
    if (!bus_) return;
    // libdbus wants a private connection closed before its last reference goes.
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
  }

  bool show(int id, const Notification& n, const NotificationChannel& channel) override {
    if (!connected()) return false;
    MessageOwner call{dbus_message_new_method_call(kService, kPath, kInterface, "Notify")};
    if (!call.m) return false;
    const char* app = sender_.app_name.c_str();
    // Zero asks for a new popup. If id 7 is first shown with 0 and the reply is 42, the next show
    // of 7 sends 42 and takes over that popup.
    const dbus_uint32_t replaces = shown_.contains(id) ? shown_[id] : 0;
    const char* icon = sender_.icon.c_str();
    const char* title = n.title.c_str();
    const char* body = n.text.c_str();
    const dbus_int32_t expire = -1;
    DBusMessageIter args, actions;
    // The order of the appends makes the call's signature, susssasa{sv}i, so none can be moved or
    // left out, not even the empty actions array.
    dbus_message_iter_init_append(call.m, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&args, &actions);
    append_urgency_hint(args, urgency(channel.importance));
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    // Blocks the caller for up to 500 ms. No error object is passed, so a failure shows only as a
    // null reply.
    MessageOwner reply{
        dbus_connection_send_with_reply_and_block(bus_, call.m, kReplyTimeoutMs, nullptr)};
    dbus_uint32_t bus_id = 0;
    if (!reply.m ||
        !dbus_message_get_args(reply.m, nullptr, DBUS_TYPE_UINT32, &bus_id, DBUS_TYPE_INVALID))
      return false;
    shown_[id] = bus_id;
    return true;
  }

  void remove(int id) override {
    if (!bus_) return;
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    MessageOwner call{
        dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification")};
    // Copied out before the erase, which invalidates the iterator.
    const dbus_uint32_t bus_id = it->second;
    shown_.erase(it);
    if (!call.m || !dbus_message_append_args(call.m, DBUS_TYPE_UINT32, &bus_id, DBUS_TYPE_INVALID))
      return;
    dbus_connection_send(bus_, call.m, nullptr);
    // The send only queues the message; the flush writes it out now.
    dbus_connection_flush(bus_);
  }

 private:
  // Asked once; without a bus the notifications are kept and not shown.
  bool connected() {
    if (asked_) return bus_ != nullptr;
    // Set before the attempt, so a failed connection isn't tried again.
    asked_ = true;
    DBusError error;
    dbus_error_init(&error);
    // A private connection: SDL may hold the shared one and close it on its own.
    bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus_) {
      log_info("no session bus: notifications are kept but not shown");
      return false;
    }
    // Bus connections by default end the process when the bus goes away; the game must outlive it.
    dbus_connection_set_exit_on_disconnect(bus_, false);
    return true;
  }

  DBusConnection* bus_ = nullptr;
  bool asked_ = false;
  NotificationSender sender_;
  std::map<int, dbus_uint32_t> shown_;  // our ids to the bus's
};

}  // namespace

std::unique_ptr<NotificationPresenter> make_desktop_notifications(NotificationSender sender) {
  return std::make_unique<DesktopNotifications>(std::move(sender));
}

}  // namespace engine
