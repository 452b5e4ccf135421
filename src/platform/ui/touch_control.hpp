#pragma once
// An on-screen control that mirrors a named control of the input map: a button
// held while a finger (or the pointer) that pressed it stays down, or a stick
// whose two axes follow the finger's offset from where it pressed.
#include <string>

#include "platform/ui/selectable.hpp"

namespace engine {

enum class TouchControlKind { Button, Stick };

class TouchControl : public Selectable {
  ENGINE_COMPONENT(TouchControl)

 public:
  TouchControlKind kind = TouchControlKind::Button;
  std::string control;     // button: the touch control name the input map binds
  std::string horizontal;  // stick: the touch control names of its two axes
  std::string vertical;
  float range = 60;  // stick: pixels of travel for a full deflection

  void fields(Fields& f) override;
  void on_created() override;
  void on_disable() override;

  void on_pointer_down(Vec2 position) override;
  void on_pointer_drag(Vec2 position) override;
  void on_pointer_up(Vec2 position, bool inside) override;
  bool held() const { return held_; }

 private:
  void release();
  bool held_ = false;
  Vec2 origin_{0};
};

}  // namespace engine
