// Zoom: the steps of the view's field of view, the touch slider, and the way
// out of zoom that every disable, pause and end of a hunt takes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/sniper_manager.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rifles/sniper_main.hpp"

namespace game {

void Sniper_Main::ZoomToggle() {
  // With fewer than two steps there is nothing to cycle: the zoom toggles.
  if (LastZoomStep() < 1) {
    IndexZoom = 0;
    Zooming = !Zooming;
    return;
  }
  ClampZoomIndex();
  Zooming = true;
  if (IndexZoom < LastZoomStep()) {
    ++IndexZoom;
  } else {
    Zooming = false;
    IndexZoom = 0;
  }
}

void Sniper_Main::ZoomIn() {
  IndexZoom = std::min(IndexZoom + 1, std::max(LastZoomStep(), 0));
  ClampZoomIndex();
}

void Sniper_Main::ZoomOut() {
  IndexZoom = std::max(IndexZoom - 1, 0);
  ClampZoomIndex();
}

void Sniper_Main::ZoomDelta(int plus) {
  if (!Active) return;
  if (plus > 0) {
    ZoomIn();
  } else {
    ZoomOut();
  }
}

void Sniper_Main::ClampZoomIndex() {
  IndexZoom = std::clamp(IndexZoom, 0, std::max(LastZoomStep(), 0));
}

void Sniper_Main::ManageZoom() {
  if (!NormalCamera) return;
  float fov = NormalCamera->fieldOfView;
  if (Zooming) {
    if (SniperManager* m = Manager()) m->zooming = true;
    // The slider is a phone's zoom; on a desktop the wheel and steps do it.
    if (zoomSlider && engine::is_touch_device()) {
      fov = zoomSlider->value();
      if (zoomSliderValueText) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(fov));
        zoomSliderValueText->text = text;
      }
    }
    ClampZoomIndex();
    if (!ZoomFOVLists.empty()) {
      const float step = ZoomFOVLists[static_cast<std::size_t>(IndexZoom)];
      fov += (step - fov) / 10;
    }
  } else {
    fov += (fovTemp - fov) / 10;
  }
  SetFieldOfView(fov);
}

void Sniper_Main::SetFieldOfView(float fov) {
  if (!NormalCamera || !std::isfinite(fov)) return;
  NormalCamera->fieldOfView = std::clamp(fov, kMinFieldOfView, kMaxFieldOfView);
}

void Sniper_Main::ReleaseZoom() {
  Zooming = false;
  if (SniperManager* m = Manager()) m->zooming = false;
  if (GunView) GunView->set_enabled(true);
  if (started()) SetFieldOfView(fovTemp);
}

}  // namespace game
