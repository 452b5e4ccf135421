#pragma once
// Values that take effect a fixed time after they are asked for: each comes
// out on the frame a routine started with the request and waiting that long
// would resume, in the order asked, so the last one due wins. One routine of
// the owner drains the line while anything waits, however many requests a
// second bring, and the queue keeps its storage; like a routine, what waits is
// dropped when the owner's object is switched off or removed.
//
//   DelayLine<Row> rows{0.5, [this](const Row& r) { apply(r); }};
//   void on_update() { if (flag) rows.push(*this, Row::Help); }
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace engine {

template <class T>
class DelayLine {
 public:
  using Apply = std::function<void(const T&)>;
  DelayLine(double delay, Apply apply) : delay_(delay), apply_(std::move(apply)) {}
  DelayLine(const DelayLine&) = delete;
  DelayLine& operator=(const DelayLine&) = delete;

  // Asks for `value` to take effect `delay` seconds from now. Nothing is
  // kept for an owner whose object is switched off, which runs no routine.
  void push(Component& owner, T value) {
    if (!drainer_.running()) clear();  // a stopped drainer took what waited with it
    entries_.push_back({wake_time(delay_), std::move(value)});
    if (drainer_.running()) return;
    drainer_ = owner.start_routine(drain());
    if (!drainer_.running()) clear();
  }

  std::size_t pending() const { return drainer_.running() ? entries_.size() - head_ : 0; }

 private:
  struct Entry {
    double due;
    T value;
  };

  Routine drain() {
    while (head_ < entries_.size()) {
      co_await next_frame();
      while (head_ < entries_.size() && game_time_reached(entries_[head_].due)) {
        const T value = entries_[head_++].value;  // the apply may push and move the queue
        apply_(value);
        if (!drainer_.running()) co_return;  // it switched the owner off
      }
      compact();
    }
    clear();
  }

  void compact() {
    if (head_ == entries_.size()) {
      clear();
    } else if (head_ * 2 > entries_.size()) {
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }
  void clear() {
    entries_.clear();  // keeps its capacity
    head_ = 0;
  }

  double delay_;
  Apply apply_;
  std::vector<Entry> entries_;
  std::size_t head_ = 0;
  RoutineHandle drainer_;
};

}  // namespace engine
