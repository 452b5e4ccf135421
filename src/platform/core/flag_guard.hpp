#pragma once
// A busy flag owned by a routine: set while the guard lives, put back when it
// goes. Declared as a local of a routine, it is put back however the routine
// ends (finished, stopped, its object switched off or removed, the scene
// reloaded), since ending a routine destroys its locals.
//
//   Routine setreload(float length) {
//     FlagGuard reloading(isreloading);                     // true now, false at the end
//     FlagGuard noSwitch(*inventory, inventory->canswitch, false);
//     co_await wait_seconds(length);
//   }
#include <memory>

namespace engine {

class Component;

class FlagGuard {
 public:
  FlagGuard() = default;
  // A flag of the routine's own component, or a static one: set to `during`
  // now, to !during when the guard goes.
  explicit FlagGuard(bool& flag, bool during = true);
  // A flag of another component: left alone if that component is gone first.
  FlagGuard(Component& holder, bool& flag, bool during = true);
  FlagGuard(FlagGuard&& other) noexcept;
  FlagGuard& operator=(FlagGuard&& other) noexcept;
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;
  ~FlagGuard() { release(); }

  // Puts the flag back now; the guard then holds nothing.
  void release();
  bool holding() const { return flag_ != nullptr; }

 private:
  bool* flag_ = nullptr;
  bool during_ = true;
  bool checks_holder_ = false;
  std::weak_ptr<Component> holder_;
};

}  // namespace engine
