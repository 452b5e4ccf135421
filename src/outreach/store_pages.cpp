/*
 * Turns build macros into the store addresses and the host class name.
 */
#include "outreach/store_pages.hpp"

namespace game {

const StorePages& store_pages() {
  // Filled by position, so the macros must follow the member order of StorePages.
  static const StorePages pages{SH_STORE_PAGE_VELKRIN,  SH_STORE_PAGE_OSKADEL,
                                SH_STORE_PAGE_QUILLFEN, SH_STORE_PAGE_ZEPHYRINE,
                                SH_STORE_PAGE_DRUMLET,  SH_STORE_PAGE_BRAKEMOOR};
  return pages;
}

const char* host_activity_class() { return SH_HOST_ACTIVITY_CLASS; }

}  // namespace game
