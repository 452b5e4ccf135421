#pragma once
// A list of handlers that a sender raises and receivers subscribe to. A
// subscription ends when its token is dropped, so a receiver that keeps its
// token as a member unsubscribes by being destroyed. This is how a lower
// library tells a higher one something without naming it.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... A>
class Event {
 public:
  using Token = std::shared_ptr<std::function<void(A...)>>;
  [[nodiscard]] Token subscribe(std::function<void(A...)> f) {
    auto t = std::make_shared<std::function<void(A...)>>(std::move(f));
    handlers_.push_back(t);
    return t;
  }
  // Handlers subscribed while it runs wait for the next one; those dropped
  // meanwhile may still be called once.
  void emit(A... a) {
    std::vector<Token> live;
    for (auto& w : handlers_)
      if (auto t = w.lock()) live.push_back(t);
    std::erase_if(handlers_, [](auto& w) { return w.expired(); });
    for (auto& t : live) (*t)(a...);
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& w : handlers_) n += !w.expired();
    return n;
  }

 private:
  std::vector<std::weak_ptr<std::function<void(A...)>>> handlers_;
};

}  // namespace engine
