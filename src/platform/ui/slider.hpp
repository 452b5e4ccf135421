#pragma once
// A slider: a value kept within [minValue, maxValue] (whole numbers when asked),
// dragged left to right by the pointer; every change runs onValueChanged with the value.
#include "platform/core/ref.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_action.hpp"
#include "platform/ui/ui_rect.hpp"

namespace engine {

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider)

 public:
  UiEvent onValueChanged;
  Ref<UiRect> fillRect;  // its right edge follows the value

  void fields(Fields& f) override;
  void on_created() override;

  float value() const { return value_; }
  void set_value(float v);  // clamped; notifies when it changed
  void set_value_without_notify(float v);
  float min_value() const { return minValue_; }
  float max_value() const { return maxValue_; }
  void set_min_value(float v);  // the value is clamped again
  void set_max_value(float v);
  bool whole_numbers() const { return wholeNumbers_; }
  void set_whole_numbers(bool whole);
  float normalized_value() const;
  void set_normalized_value(float t);

  void on_pointer_down(Vec2 position) override { on_pointer_drag(position); }
  void on_pointer_drag(Vec2 position) override;

 private:
  float clamp(float v) const;
  void apply(float v, bool notify);
  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace engine
