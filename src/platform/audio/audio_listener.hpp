#pragma once
// The ears of the scene: the first enabled listener places what is heard.
#include "platform/core/component.hpp"

namespace engine {

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
 public:
  void on_created() override;
};

}  // namespace engine
