#pragma once
// The scope overlay: the scope picture shows exactly while the manager says
// a rifle is zooming, and a label can show the view's field of view.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace game {

class SniperManager;

class scope : public engine::Component {
  ENGINE_COMPONENT(scope)
 public:
  engine::Ref<engine::Text> fovText;
  engine::ObjectRef scopeObj;

  void fields(engine::Fields& f) override;
  void on_start() override;
  void on_update() override;

 private:
  engine::Ref<SniperManager> sniperManager;
  engine::Ref<engine::Camera> camera;
};

}  // namespace game
