#pragma once
// A label that always shows the stored credits balance.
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
};

}  // namespace game
