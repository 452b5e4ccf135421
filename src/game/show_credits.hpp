#pragma once
// A label that always shows the stored credits balance.
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Text;
}

namespace game {

class ShowCredits : public engine::Component {
  ENGINE_COMPONENT(ShowCredits)
 public:
  void on_start() override;
  void on_update() override;

 private:
  void write();
  engine::Ref<engine::Text> text;
  std::uint64_t shown_revision_ = 0;
  bool shown_ = false;
  std::string shown_text_;
};

}  // namespace game
