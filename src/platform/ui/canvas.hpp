#pragma once
// The root of an interface drawn over the scene, and groups that fade and lock
// whole panels at once.
#include "platform/core/component.hpp"

namespace engine {

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)

 public:
  int sortingOrder = 0;  // higher draws on top and takes presses first
  // The screen height the panels were laid out for: sizes, positions and text
  // grow and shrink with the screen's height. 0: laid out in pixels.
  float referenceHeight = 0;
  void fields(Fields& f) override;
  void on_created() override;
  float scale_factor() const;
};

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void fields(Fields& f) override;
};

// What the groups above an object (itself included) make of it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
};
GroupState group_state(const SceneObject& object);
// What the object's own group makes of the state of the groups above it.
GroupState group_state_within(const GroupState& above, const SceneObject& object);

}  // namespace engine
