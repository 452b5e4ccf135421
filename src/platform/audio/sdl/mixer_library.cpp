/*
 * Loads the mixer library at run time and fills a table of function pointers by symbol name. The
 * outcome, good or bad, is kept for the whole process. mixer_library reports whether it worked,
 * while mixer hands out the table unchecked, so it may be used only after mixer_library has
 * returned non-null.
 */
#include "platform/audio/sdl/mixer_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace engine::sdl {

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  MixerLibrary functions{};
  bool ok = false;
  std::string error;
};

template <typename F>
bool find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

Loaded load() {
  Loaded l;
  // Never closed: chunks and the device may be freed as late as the process's end.
  void* h = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    // dlerror may return null, and a std::string must not be built from that.
    const char* why = dlerror();
    l.error = why ? why : kLibrary;
    return l;
  }
  MixerLibrary& f = l.functions;
  // The chain stops at the first missing symbol, leaving the later pointers null.
  l.ok = find(h, "Mix_OpenAudio", f.OpenAudio) && find(h, "Mix_QuerySpec", f.QuerySpec) &&
         find(h, "Mix_AllocateChannels", f.AllocateChannels) &&
         find(h, "Mix_CloseAudio", f.CloseAudio) && find(h, "Mix_QuickLoad_RAW", f.QuickLoad_RAW) &&
         find(h, "Mix_FreeChunk", f.FreeChunk) &&
         find(h, "Mix_PlayChannelTimed", f.PlayChannelTimed) &&
         find(h, "Mix_HaltChannel", f.HaltChannel) && find(h, "Mix_Pause", f.Pause) &&
         find(h, "Mix_Resume", f.Resume) && find(h, "Mix_Playing", f.Playing) &&
         find(h, "Mix_Volume", f.Volume) && find(h, "Mix_MasterVolume", f.MasterVolume) &&
         find(h, "Mix_SetPanning", f.SetPanning);
  if (!l.ok) l.error = std::string(kLibrary) + " lacks a function the game uses";
  return l;
}

const Loaded& loaded() {
  // Threads that arrive together wait for one load; a failure is kept too, never retried.
  static const Loaded l = load();
  return l;
}

}  // namespace

const MixerLibrary* mixer_library(std::string* error) {
  const Loaded& l = loaded();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.functions : nullptr;
}

const MixerLibrary& mixer() { return loaded().functions; }

}  // namespace engine::sdl
