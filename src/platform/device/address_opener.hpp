#pragma once
// Opens a web or store address the way the device does: on the desktop, the
// desktop's own opener. Only http and https addresses without spaces or control
// characters are handed on, as one argument with no shell in between, so an
// address can never become a command or an option of the opener.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

bool is_openable_address(std::string_view address);

class AddressOpener : public Service {
 public:
  using Launcher = std::function<bool(const std::string& address)>;

  // False when the address is refused or the launcher failed (a warning is logged).
  bool open(const std::string& address);
  // Every address handed on, in order (headless runs only record them).
  const std::vector<std::string>& opened() const { return opened_; }
  void set_launcher(Launcher launcher) { launcher_ = std::move(launcher); }

 private:
  Launcher launcher_;
  std::vector<std::string> opened_;
};

// Starts xdg-open with the address and does not wait for it.
bool open_with_desktop_opener(const std::string& address);

AddressOpener& address_opener();

}  // namespace engine
