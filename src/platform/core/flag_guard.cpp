/*
 * Sets a flag while a guard lives and puts it back on release. A null flag_ marks a guard that
 * holds nothing, so a moved-from or released guard does no more.
 */
#include "platform/core/flag_guard.hpp"

#include <utility>

#include "platform/core/component.hpp"

namespace engine {

FlagGuard::FlagGuard(bool& flag, bool during) : flag_(&flag), during_(during) { flag = during; }

FlagGuard::FlagGuard(Component& holder, bool& flag, bool during)
    : flag_(&flag), during_(during), checks_holder_(true), holder_(holder.weak_from_this()) {
  flag = during;
}

FlagGuard::FlagGuard(FlagGuard&& other) noexcept
    : flag_(std::exchange(other.flag_, nullptr)),
      during_(other.during_),
      checks_holder_(other.checks_holder_),
      holder_(std::move(other.holder_)) {}

FlagGuard& FlagGuard::operator=(FlagGuard&& other) noexcept {
  if (this != &other) {
    // The flag held so far is put back before its pointer is overwritten.
    release();
    flag_ = std::exchange(other.flag_, nullptr);
    during_ = other.during_;
    checks_holder_ = other.checks_holder_;
    holder_ = std::move(other.holder_);
  }
  return *this;
}

void FlagGuard::release() {
  bool* flag = std::exchange(flag_, nullptr);
  // Once the holder is gone its flag must not be written.
  if (!flag || (checks_holder_ && holder_.expired())) return;
  *flag = !during_;
}

}  // namespace engine
