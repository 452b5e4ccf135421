#pragma once
// Timed routines as C++20 coroutines, and scheduled calls.
//
//   Routine HideScore() { co_await wait_seconds(0.5); scoreText->set_active(false); }
//   start_routine(HideScore());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scheduler;
struct RoutineRecord;

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

struct RoutineRecord {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<Component> owner_alive;
  WaitKind wait = WaitKind::None;
  double wake_at = 0;   // game or unscaled time, by wait kind
  long wake_frame = 0;  // frame count for next-frame waits
  bool running = false;
  bool stopped = false;
  bool done = false;

  // Marks the routine stopped and, unless it is the one running now, destroys
  // its frame at once: its locals (a FlagGuard, say) go while their owner lives.
  void stop();
  // Destroys the frame if it has ended and is not running.
  void release_frame();
};

// Stops a routine; harmless once it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineRecord> r) : record_(std::move(r)) {}
  void stop();
  bool running() const;

 private:
  std::weak_ptr<RoutineRecord> record_;
};

struct ScheduledCall {
  Component* owner = nullptr;
  std::weak_ptr<Component> owner_alive;
  std::string name;  // the action's name, empty for an anonymous callable
  std::function<void()> call;
  double due = 0;
  double interval = 0;  // 0: once
  bool cancelled = false;
};

class CallHandle {
 public:
  CallHandle() = default;
  explicit CallHandle(std::weak_ptr<ScheduledCall> c) : call_(std::move(c)) {}
  void cancel();
  bool pending() const;

 private:
  std::weak_ptr<ScheduledCall> call_;
};

// The game time a wait of `seconds` begun now ends at, and whether it has come:
// what a routine's timed wait uses, for anything that must wake on its frame.
double wake_time(double seconds);
bool game_time_reached(double at);

// Awaitables. The scheduler reads the wait off the routine's record.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitAwaiter wait_seconds(double s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter wait_seconds_realtime(double s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter next_frame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame, 0}; }

// Owns a scene's routines and scheduled calls; the frame drives it.
class Scheduler {
 public:
  ~Scheduler();
  RoutineHandle start(Component& owner, Routine routine);
  CallHandle schedule(Component& owner, std::string name, std::function<void()> call, double delay,
                      double interval);

  void stop_routines_of(const Component& owner);
  void cancel_calls_of(const Component& owner, std::string_view name);
  bool has_calls_of(const Component& owner, std::string_view name) const;

  void run_due();           // timed and next-frame waits, then scheduled calls
  void run_end_of_frame();  // end-of-frame waits
  void clear();
  std::size_t routine_count() const { return routines_.size(); }

 private:
  void resume(RoutineRecord& r);
  void sweep();
  std::vector<std::shared_ptr<RoutineRecord>> routines_;
  std::vector<std::shared_ptr<ScheduledCall>> calls_;
};

}  // namespace engine
