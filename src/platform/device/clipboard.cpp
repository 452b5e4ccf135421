/*
 * Stores copied text first, then offers it to the backend, whose result is returned.
 */
#include "platform/device/clipboard.hpp"

#include "platform/core/engine.hpp"

namespace engine {

bool Clipboard::set_text(const std::string& text) {
  text_ = text;
  return !backend_ || backend_(text);
}

Clipboard& clipboard() { return Engine::current().service<Clipboard>(); }

}  // namespace engine
