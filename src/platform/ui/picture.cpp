/*
 * Sizes are looked up by name at each call, so registering a name again changes what existing
 * pictures with that name report.
 */
#include "platform/ui/picture.hpp"

namespace engine {

Pictures& Pictures::instance() {
  static Pictures p;
  return p;
}

std::pair<int, int> Pictures::size(std::string_view name) const {
  auto it = sizes_.find(name);
  return it == sizes_.end() ? std::pair{0, 0} : it->second;
}

int Picture::width() const { return Pictures::instance().size(name).first; }
int Picture::height() const { return Pictures::instance().size(name).second; }

}  // namespace engine
