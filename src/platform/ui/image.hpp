#pragma once
// A picture with a tint and a fill amount (radial and bar gauges fill by it).
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/picture.hpp"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Component {
  ENGINE_COMPONENT(Image)

 public:
  Picture sprite;
  Color color{1, 1, 1, 1};
  ImageType type = ImageType::Simple;
  bool raycastTarget = true;

  void fields(Fields& f) override;
  void on_created() override;

  float fill_amount() const { return fillAmount_; }
  void set_fill_amount(float amount);  // clamped to 0..1

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
