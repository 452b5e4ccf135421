#pragma once
// Under AddressSanitizer, keeps every shared object loaded so far mapped until exit.

namespace app {

// System GL drivers keep caches in their globals and are unloaded when the
// display closes; what those globals held then shows as a leak whose frames
// name no module, so no suppression can match it. Kept loaded, the globals stay
// visible to the leak check. Does nothing in other builds.
void keep_libraries_loaded();

}  // namespace app
