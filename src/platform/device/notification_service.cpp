/*
 * Keeps scheduled notifications by id and delivers them at the end of the frame in which their
 * fire time is reached. Delivery marks the entry, hands it to the presenter if there is one, then
 * raises the received event. Delivered entries stay until cancelled, so their status can still be
 * read and their popup removed.
 */
#include "platform/device/notification_service.hpp"

#include <vector>

#include "platform/core/engine.hpp"

namespace engine {

namespace {
// Shared by all services in the process, so each new one gets a different serial.
int next_serial = 1;
}

NotificationService::NotificationService() : serial_(next_serial++) {}

void NotificationService::register_channel(const NotificationChannel& channel) {
  channels_[channel.id] = channel;
}

int NotificationService::send(const Notification& n, const std::string& channel) {
  if (!available_ || !channels_.contains(channel)) return -1;
  const int id = next_id_++;
  entries_[id] = Entry{n, channel, NotificationStatus::Scheduled};
  return id;
}

NotificationStatus NotificationService::status(int id) const {
  if (!available_) return NotificationStatus::Unavailable;
  auto it = entries_.find(id);
  return it == entries_.end() ? NotificationStatus::Absent : it->second.status;
}

void NotificationService::update_scheduled(int id, const Notification& n,
                                           const std::string& channel) {
  auto it = entries_.find(id);
  if (!available_ || it == entries_.end() || it->second.status != NotificationStatus::Scheduled ||
      !channels_.contains(channel))
    return;
  it->second.notification = n;
  it->second.channel = channel;
}

void NotificationService::cancel(int id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // Only a delivered entry can have a popup to take down.
  if (it->second.status == NotificationStatus::Delivered && presenter_) presenter_->remove(id);
  entries_.erase(it);
}

double NotificationService::now() const { return Engine::current().time().unscaled_time; }

void NotificationService::on_end_frame() {
  if (!available_) return;
  const double t = now();
  // Ids first: a received handler may send or cancel notifications.
  std::vector<int> due;
  // Ids are gathered in rising order, not by fire time: with id 1 due at 5 and id 2 at 3, a frame
  // at 6 delivers 1 first.
  for (auto& [id, e] : entries_)
    if (e.status == NotificationStatus::Scheduled && e.notification.fire_time <= t)
      due.push_back(id);
  // Looked up again, since a handler run for an earlier id may have cancelled this one.
  for (int id : due)
    if (auto it = entries_.find(id); it != entries_.end()) deliver(id, it->second);
}

void NotificationService::deliver(int id, Entry& e) {
  // Marked first, so handlers see it as delivered; it stays so even if the presenter fails.
  e.status = NotificationStatus::Delivered;
  if (presenter_) presenter_->show(id, e.notification, channels_[e.channel]);
  // Copies: a handler may cancel this very notification.
  const Notification n = e.notification;
  const std::string channel = e.channel;
  received.raise(id, n, channel);
}

NotificationService& notifications() { return Engine::current().service<NotificationService>(); }

}  // namespace engine
