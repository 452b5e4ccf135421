/*
 * Holds the fill amount within 0 to 1, whether set by code or read from data.
 */
#include "platform/ui/image.hpp"

#include <algorithm>

#include "platform/data/fields.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::fields(Fields& f) {
  f("sprite", sprite)("color", color)("imageType", type)("fillAmount", fillAmount_)("raycastTarget",
                                                                                    raycastTarget);
  // Reading writes fillAmount_ past the setter; a stored 1.7 becomes 1 here.
  if (f.reading()) set_fill_amount(fillAmount_);
}

void Image::on_created() { ui(); }

void Image::set_fill_amount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

}  // namespace engine
