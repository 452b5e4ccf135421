#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::on_created() { audio(); }

}  // namespace engine
