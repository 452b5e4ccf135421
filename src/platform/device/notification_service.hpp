#pragma once
// Local notifications as a phone keeps them: channels, notifications scheduled
// for a time, their status, replacement and cancellation, and an event for each
// one that arrives while the game runs. Time is the game's unscaled clock, so a
// headless run advances it by frames. On the desktop a presenter (the session
// bus's notification service, installed by the window) shows what is delivered.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event_list.hpp"
#include "platform/core/service.hpp"

namespace engine {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationStatus { Unavailable = -1, Absent = 0, Scheduled = 1, Delivered = 2 };

struct NotificationChannel {
  std::string id, name, description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
  std::string title, text, small_icon, large_icon;
  double fire_time = 0;  // seconds on the clock of NotificationService::now()
};

// Shows delivered notifications to the user; returns false when it cannot.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  virtual bool show(int id, const Notification& n, const NotificationChannel& channel) = 0;
  virtual void remove(int id) = 0;
};

class NotificationService : public Service {
 public:
  NotificationService();
  // Tells one service apart from an earlier one at the same address (a new engine).
  int serial() const { return serial_; }

  void register_channel(const NotificationChannel& channel);
  // Returns the new id, or -1 when notifications are unavailable or the channel unknown.
  int send(const Notification& n, const std::string& channel);
  NotificationStatus status(int id) const;
  // Replaces a scheduled notification under the same id; others are left alone.
  void update_scheduled(int id, const Notification& n, const std::string& channel);
  void cancel(int id);  // shown or scheduled

  // Raised for each notification as it is delivered.
  EventList<int, const Notification&, const std::string&> received;

  // The notification that opened the application, if one did.
  const std::optional<Notification>& last_intent() const { return launch_intent_; }
  void set_launch_intent(std::optional<Notification> n) { launch_intent_ = std::move(n); }

  // A device without notification support: every status is unavailable.
  void set_available(bool available) { available_ = available; }
  void set_presenter(std::unique_ptr<NotificationPresenter> p) { presenter_ = std::move(p); }

  double now() const;
  // Delivers what has fallen due.
  void on_end_frame() override;

 private:
  struct Entry {
    Notification notification;
    std::string channel;
    NotificationStatus status = NotificationStatus::Scheduled;
  };
  void deliver(int id, Entry& e);

  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Entry> entries_;
  std::optional<Notification> launch_intent_;
  std::unique_ptr<NotificationPresenter> presenter_;
  int serial_;
  bool available_ = true;
  int next_id_ = 1;
};

// Short form; created on first use.
NotificationService& notifications();

}  // namespace engine
