#include "platform/render/gl/widgets_pass.hpp"

#include "platform/render/gl/ui_batch.hpp"

namespace engine::gl {

// The interface's widget classes are not linked in yet; until then the overlay
// draw list is the only 2D drawing.
void draw_widgets(Scene&, UiBatch&, float) {}

}  // namespace engine::gl
