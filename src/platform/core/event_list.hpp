#pragma once
// A plain list of handlers for one event of an event hub
// ("EventPlayerHealthDeduction"). Raising calls them in the order they were added.
//
//   master->EventPlayerHealthDeduction.add(*this, &Player_Health::DeductHealth);
//   master->EventPlayerHealthDeduction.remove(*this, &Player_Health::DeductHealth);
//
// A handler may add or remove handlers while the event is raised: the raise in
// progress calls the list as it was when it began (a handler removed meanwhile
// is still called, one added is not); the next raise sees the change.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class EventList {
 public:
  using Handler = std::function<void(Args...)>;
  // Names a handler added as a callable, to remove it again.
  struct Id {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
  };

  // A member function of an object; removed by naming the same pair. When the
  // object is a component that is gone by the time of a raise, it is skipped.
  template <class O, class M>
  requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, O&, Args...>
  void add(O& owner, M method) { push(std::make_shared<MemberBinding<O, M>>(owner, method)); }
  // Removing what was added twice removes one of the two, the last.
  template <class O, class M>
  requires std::is_member_function_pointer_v<M>
  bool remove(O& owner, M method) {
    return erase_last([&](const Binding& b) { return b.is(&owner, typeid(M), &method); });
  }

  Id add(Handler handler) {
    const Id id{++last_id_};
    push(std::make_shared<CallableBinding>(std::move(handler), id.value));
    return id;
  }
  bool remove(Id id) {
    return id && erase_last([&](const Binding& b) { return b.is_id(id.value); });
  }

  void raise(Args... args) const {
    const auto snapshot = list_;  // a change during the raise makes a new list
    if (!snapshot) return;
    for (const auto& b : *snapshot)
      if (b->alive()) b->call(args...);
  }

  bool empty() const { return size() == 0; }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  void clear() { list_.reset(); }

 private:
  struct Binding {
    virtual ~Binding() = default;
    virtual void call(Args... args) = 0;
    virtual bool alive() const { return true; }
    virtual bool is(const void*, const std::type_info&, const void*) const { return false; }
    virtual bool is_id(std::uint64_t) const { return false; }
  };
  struct CallableBinding : Binding {
    CallableBinding(Handler h, std::uint64_t i) : handler(std::move(h)), id(i) {}
    void call(Args... args) override { handler(args...); }
    bool is_id(std::uint64_t i) const override { return i == id; }
    Handler handler;
    std::uint64_t id;
  };
  template <class O, class M>
  struct MemberBinding : Binding {
    MemberBinding(O& o, M m) : owner(&o), method(m) {
      if constexpr (requires { o.weak_from_this(); }) {
        watched = o.weak_from_this();
        checks_alive = true;
      }
    }
    void call(Args... args) override { std::invoke(method, *owner, args...); }
    bool alive() const override { return !checks_alive || !watched.expired(); }
    bool is(const void* o, const std::type_info& t, const void* m) const override {
      return o == owner && t == typeid(M) && *static_cast<const M*>(m) == method;
    }
    O* owner;
    M method;
    std::weak_ptr<const void> watched;
    bool checks_alive = false;
  };
  using List = std::vector<std::shared_ptr<Binding>>;

  void push(std::shared_ptr<Binding> b) {
    auto next = std::make_shared<List>();
    if (list_) {
      next->reserve(list_->size() + 1);
      for (const auto& old : *list_)
        if (old->alive()) next->push_back(old);  // drops components that are gone
    }
    next->push_back(std::move(b));
    list_ = std::move(next);
  }
  template <class Match>
  bool erase_last(Match match) {
    if (!list_) return false;
    for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
      if (!match(**it)) continue;
      auto next = std::make_shared<List>(*list_);
      next->erase(next->begin() + (list_->rend() - it - 1));
      list_ = next->empty() ? nullptr : std::move(next);
      return true;
    }
    return false;
  }

  std::shared_ptr<const List> list_;
  std::uint64_t last_id_ = 0;
};

}  // namespace engine
