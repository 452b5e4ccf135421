#pragma once
// The store-page addresses of this maker's games, settings of the build
// (SH_STORE_PAGE_* cache variables), and the class of the host activity.
#include <string>

namespace game {

struct StorePages {
  std::string velkrin, oskadel, quillfen, zephyrine, drumlet, brakemoor;
};
const StorePages& store_pages();
const char* host_activity_class();

}  // namespace game
