/*
 * Enters each listener with the audio service on creation and withdraws it on removal while an
 * engine exists.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::on_created() { audio().add_listener(*this); }

void AudioListener::on_removed() {
  if (Engine::exists()) audio().remove_listener(*this);
}

}  // namespace engine
