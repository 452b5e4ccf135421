/*
 * Runs coroutines and delayed calls against the engine's clock. Starting a routine takes the frame
 * out of its Routine and runs it to its first wait, where WaitAwaiter notes in the RoutineRecord
 * what the run passes later test. The scheduler's lists share ownership of the records while
 * handles hold weak pointers, so a handle that outlives its entry does nothing. Stopping or
 * cancelling only marks an entry; sweep takes it off the list after a pass, which keeps the
 * indexes of a running pass valid.
 */
#include "platform/core/routine.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"

namespace engine {

namespace {
// A little slack so that "wait 1.5 s" at 1/60 s frames wakes on frame 90, not 91.
constexpr double kTimeSlack = 1e-7;
}  // namespace

void RoutineRecord::stop() {
  stopped = true;
  release_frame();
}

void RoutineRecord::release_frame() {
  if (running || !(stopped || done) || !handle) return;
  // The handle is emptied before the frame is destroyed, so a local's destructor that stops this
  // routine again finds nothing to destroy twice.
  std::exchange(handle, {}).destroy();
}

void RoutineHandle::stop() {
  if (auto r = record_.lock()) r->stop();
}

bool RoutineHandle::running() const {
  auto r = record_.lock();
  return r && !r->stopped && !r->done;
}

void CallHandle::cancel() {
  if (auto c = call_.lock()) c->cancelled = true;
}

bool CallHandle::pending() const {
  auto c = call_.lock();
  return c && !c->cancelled;
}

double wake_time(double seconds) { return time().time + seconds; }

bool game_time_reached(double at) { return time().time + kTimeSlack >= at; }

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = *h.promise().record;
  const Time& t = time();
  r.wait = kind;
  r.wake_at = (kind == WaitKind::RealSeconds ? t.unscaled_time : t.time) + seconds;
  // A next-frame wait begun in frame 10 is due from frame 11, even if run_due comes later in frame
  // 10.
  r.wake_frame = t.frame_count + 1;
}

Scheduler::~Scheduler() { clear(); }

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
  auto r = std::make_shared<RoutineRecord>();
  r->handle = routine.release();
  if (!r->handle) return {};
  // Must be set before the first resume: await_suspend reaches the record through the promise.
  r->handle.promise().record = r.get();
  r->owner = &owner;
  r->owner_alive = owner.weak_from_this();
  routines_.push_back(r);
  resume(*r);  // runs until its first wait, like a plain call would
  return RoutineHandle(r);
}

void Scheduler::resume(RoutineRecord& r) {
  r.wait = WaitKind::None;
  r.running = true;
  r.handle.resume();
  // Cleared before release_frame, which refuses to destroy a running frame.
  r.running = false;
  if (r.handle.done()) r.done = true;
  r.release_frame();  // it may have stopped itself, or switched its object off
}

CallHandle Scheduler::schedule(Component& owner, std::string name, std::function<void()> call,
                               double delay, double interval) {
  auto c = std::make_shared<ScheduledCall>();
  c->owner = &owner;
  c->owner_alive = owner.weak_from_this();
  c->name = std::move(name);
  c->call = std::move(call);
  c->due = time().time + std::max(0.0, delay);
  c->interval = std::max(0.0, interval);
  calls_.push_back(c);
  return CallHandle(c);
}

void Scheduler::stop_routines_of(const Component& owner) {
  // Index loop: a destroyed frame's locals may start routines.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::shared_ptr<RoutineRecord> r = routines_[i];
    if (r->owner == &owner) r->stop();
  }
}

void Scheduler::cancel_calls_of(const Component& owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == &owner && (name.empty() || c->name == name)) c->cancelled = true;
}

bool Scheduler::has_calls_of(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& c) {
    return c->owner == &owner && !c->cancelled && (name.empty() || c->name == name);
  });
}

void Scheduler::run_due() {
  const Time& t = time();
  // Routines started during this pass already ran to their first wait.
  // Most entries only wait: each is held by a counted copy only once it is to run
  // or stop, as what it runs may add entries and move the list.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RoutineRecord& w = *routines_[i];
    if (w.stopped || w.done || w.running) continue;
    if (w.owner_alive.expired()) {
      std::shared_ptr<RoutineRecord> r = routines_[i];
      r->stop();
      continue;
    }
    const bool due =
        (w.wait == WaitKind::Seconds && game_time_reached(w.wake_at)) ||
        (w.wait == WaitKind::RealSeconds && t.unscaled_time + kTimeSlack >= w.wake_at) ||
        (w.wait == WaitKind::NextFrame && t.frame_count >= w.wake_frame);
    if (!due) continue;
    std::shared_ptr<RoutineRecord> r = routines_[i];
    resume(*r);
  }
  // Counted after the routines ran, so a call they schedule with no delay fires in this pass; one
  // scheduled by another call waits for the next.
  const std::size_t m = calls_.size();
  for (std::size_t i = 0; i < m; ++i) {
    ScheduledCall& w = *calls_[i];
    if (w.cancelled) continue;
    if (w.owner_alive.expired()) {
      w.cancelled = true;
      continue;
    }
    if (t.time + kTimeSlack < w.due) continue;
    std::shared_ptr<ScheduledCall> c = calls_[i];
    if (c->interval > 0) {
      c->due += c->interval;
      // With interval 0.5 and due 1.0, firing at 1.2 gives 1.5 and keeps the rhythm; firing at 2.0
      // would give 1.5 again, so it becomes 2.5 and the missed firings are dropped.
      if (c->due <= t.time) c->due = t.time + c->interval;  // never fire twice in a frame
    } else {
      // Marked before the call runs, so pending() is already false inside it.
      c->cancelled = true;
    }
    c->call();
  }
  sweep();
}

void Scheduler::run_end_of_frame() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RoutineRecord& w = *routines_[i];
    // A routine that awaits the end of the frame again when resumed here has had its turn, and
    // wakes in the next pass.
    if (w.stopped || w.done || w.running || w.wait != WaitKind::EndOfFrame) continue;
    std::shared_ptr<RoutineRecord> r = routines_[i];
    if (r->owner_alive.expired()) {
      r->stop();
      continue;
    }
    resume(*r);
  }
  sweep();
}

void Scheduler::sweep() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineRecord>& r) {
    // A record that is still running stays listed until its resume has returned.
    if (!(r->done || r->stopped) || r->running) return false;
    r->release_frame();
    return true;
  });
  std::erase_if(calls_, [](const std::shared_ptr<ScheduledCall>& c) { return c->cancelled; });
}

void Scheduler::clear() {
  // The size is read afresh each time, so routines started by a destroyed frame's locals are
  // stopped too.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::shared_ptr<RoutineRecord> r = routines_[i];
    r->stop();
  }
  sweep();
  calls_.clear();
}

}  // namespace engine
