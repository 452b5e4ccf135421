/*
 * Checks a web address, records it and passes it to a replaceable launcher, one of which starts
 * the desktop's opener as a separate process.
 */
#include "platform/device/address_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

extern char** environ;

namespace engine {

bool is_openable_address(std::string_view address) {
  const bool web = address.starts_with("https://") || address.starts_with("http://");
  if (!web || address.size() > 2048) return false;
  // Unsigned, so the bytes of UTF-8 text count as 128 and up rather than as negative values, which
  // the first test would refuse.
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

bool AddressOpener::open(const std::string& address) {
  if (!is_openable_address(address)) {
    log_warning("not opening \"" + address.substr(0, 80) + "\": not a web address");
    return false;
  }
  // Recorded before launching, so opened() also lists addresses whose launch failed; with no
  // launcher set, recording alone counts as success.
  opened_.push_back(address);
  if (launcher_ && !launcher_(address)) {
    log_warning("could not open " + address);
    return false;
  }
  return true;
}

bool open_with_desktop_opener(const std::string& address) {
  std::string program = "xdg-open";
  std::string arg = address;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Reports only whether the process started; the opener's own exit status is collected but not
  // looked at.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped on the side so the frame never waits for the browser to start.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

AddressOpener& address_opener() { return Engine::current().service<AddressOpener>(); }

}  // namespace engine
