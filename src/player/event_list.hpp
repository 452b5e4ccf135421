#pragma once
// A list of handlers raised in order of subscription. A handler may subscribe
// or unsubscribe while the list is raised: the raise in progress uses the list
// as it was when it began. Kept to the add, remove-by-id and raise of an
// engine event list, so the hub can move onto one without other changes.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... A>
class EventList {
 public:
  using Handler = std::function<void(A...)>;
  using Id = int;

  Id add(Handler h) {
    handlers_.push_back({++last_, std::make_shared<Handler>(std::move(h))});
    return last_;
  }
  void remove(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void raise(A... a) const {
    // The snapshot shares the handlers, so one removed meanwhile still runs safely.
    const std::vector<Entry> now = handlers_;
    for (const Entry& e : now) (*e.handler)(a...);
  }
  std::size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  Id last_ = 0;
};

}  // namespace game
