#pragma once
// A text label.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine {

class Text : public Component {
  ENGINE_COMPONENT(Text)

 public:
  std::string text;
  Color color{0.2f, 0.2f, 0.2f, 1};
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool raycastTarget = false;  // labels let presses through to what lies under them

  void fields(Fields& f) override;
  void on_created() override;
};

}  // namespace engine
