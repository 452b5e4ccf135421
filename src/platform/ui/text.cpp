/*
 * Binds a label's settings to their scene data keys and makes sure the interface service exists
 * once a label is created.
 */
#include "platform/ui/text.hpp"

#include "platform/data/fields.hpp"
#include "platform/ui/ui_service.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::fields(Fields& f) {
  f("text", text)("color", color)("fontSize", fontSize)("alignment", alignment)("raycastTarget",
                                                                                raycastTarget);
}

void Text::on_created() { ui(); }

}  // namespace engine
