#pragma once
// The text clipboard. The window hands copies on to the desktop's clipboard;
// without one (headless) the text is kept here, where tests read it.
#include <functional>
#include <string>

#include "platform/core/service.hpp"

namespace engine {

class Clipboard : public Service {
 public:
  using Backend = std::function<bool(const std::string& text)>;
  bool set_text(const std::string& text);
  const std::string& text() const { return text_; }
  void set_backend(Backend backend) { backend_ = std::move(backend); }

 private:
  Backend backend_;
  std::string text_;
};

Clipboard& clipboard();

}  // namespace engine
