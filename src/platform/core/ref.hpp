#pragma once
// Ref<T>: a handle to a scene object or component that tests absent once its
// target is removed (or its scene unloaded). Never keep a raw pointer across frames.
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : weak_(other.weak_), raw_(other.raw_) {}

  T* get() const { return weak_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset(T* target = nullptr) {
    raw_ = target;
    if (target) {
      weak_ = std::shared_ptr<T>(target->shared_from_this(), target);
    } else {
      weak_.reset();
    }
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

}  // namespace engine
