#pragma once
// SDL_mixer, loaded when the sound device first opens rather than with the game:
// it brings in every codec's library, which the game's start need not wait for.
#include <SDL_mixer.h>

#include <string>

namespace engine::sdl {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_MasterVolume) MasterVolume;
  decltype(&Mix_SetPanning) SetPanning;
};

// Loaded on the first call, from any thread, and kept; null, with why in error,
// when it cannot be.
const MixerLibrary* mixer_library(std::string* error = nullptr);

// The loaded library; only for those that hold an open device.
const MixerLibrary& mixer();

}  // namespace engine::sdl
