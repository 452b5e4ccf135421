#pragma once
// Makes a panel's animator visible: its canvas group fades in while the
// animator plays the opening state and out while it plays the closing one
// (the state "Close" leads to). A closed panel lets presses through, so one
// that its closing leaves switched on stays out of the player's way.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/kept_component.hpp"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

class PanelFade : public engine::Component {
  ENGINE_COMPONENT(PanelFade)
 public:
  std::string openState = "Open";
  std::string closeState = "Closing";
  // For a panel nothing else switches off (the animal creator): off once its
  // closing has played, so that showing it again opens it again. Its closing
  // must outlast the panel routines that may still show it after the press.
  bool switchOffWhenClosed = false;

  void fields(engine::Fields& f) override;
  void on_late_update() override;

 private:
  engine::KeptComponent<engine::Animator> animator_;
  engine::KeptComponent<engine::CanvasGroup> group_;
};

}  // namespace game
