#pragma once
// A component's field by a dotted name: "menu.inMenu" reads "inMenu" inside the
// record "menu", or on the object the reference "menu" names; "list.2" an item.
#include <string>

#include "app/scenario.hpp"
#include "platform/core/component.hpp"

namespace app {

Json field_through(engine::Component& component, const std::string& dotted);

}  // namespace app
