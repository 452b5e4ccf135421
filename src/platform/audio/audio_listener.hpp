#pragma once
// The ears of the scene. The one heard is the first enabled listener on an
// active object, in the objects' creation order; one added at run time (to a
// camera switched on later) is heard from the next frame once no earlier one is.
#include "platform/core/component.hpp"

namespace engine {

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
 public:
  void on_created() override;
  void on_removed() override;
};

}  // namespace engine
