#include "app/keep_libraries.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define SH_KEEP_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SH_KEEP_LIBRARIES 1
#endif
#endif

#ifdef SH_KEEP_LIBRARIES
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace app {

void keep_libraries_loaded() {
#ifdef SH_KEEP_LIBRARIES
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  // Opened outside the walk, which holds the loader's lock; the handles are
  // never closed on purpose.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace app
