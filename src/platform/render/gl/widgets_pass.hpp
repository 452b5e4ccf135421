#pragma once
// The scene's interface widgets (canvases, images, labels) into the 2D batch.
namespace engine {
class Scene;
}

namespace engine::gl {
class UiBatch;
void draw_widgets(Scene& scene, UiBatch& ui, float screen_height);
}  // namespace engine::gl
