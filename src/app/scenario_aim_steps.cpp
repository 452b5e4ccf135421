// Aiming from a scenario: the active camera (or any object, a rifle say) turns
// toward an object or a point, then a button may be pressed or held, as a
// player lining up a shot would.
#include "app/scenario.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/input.hpp"
#include "platform/kits/look_controller.hpp"
#include "platform/render/camera.hpp"

namespace app {
namespace {

engine::SceneObject& aimed(const Step& s, ScenarioContext& c) {
  if (s.fields.contains("path")) return c.object(s.fields);
  engine::Camera* cam = engine::Camera::main(c.engine().scene());
  if (!cam) throw ScenarioError("\"path\": no path given and no active camera");
  return cam->object();
}

engine::Vec3 offset_of(const Step& s) {
  if (!s.fields.contains("offset")) return engine::Vec3(0);
  const Json& p = s.fields["offset"];
  if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
    throw ScenarioError("\"offset\" must be [x, y, z]");
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

engine::Vec3 target_of(const Step& s, ScenarioContext& c) {
  if (s.fields.contains("target_tag")) {
    const std::string tag = text_of(s.fields, "target_tag");
    engine::SceneObject* o = c.engine().scene().find_with_tag(tag);
    if (!o) throw ScenarioError("\"target_tag\": no active object tagged '" + tag + "'");
    return o->transform().position() + offset_of(s);
  }
  if (s.fields.contains("target")) {
    const std::string path = text_of(s.fields, "target");
    engine::SceneObject* o = c.engine().scene().find(path);
    if (!o) throw ScenarioError("\"target\": no object at '" + path + "'");
    return o->transform().position() + offset_of(s);
  }
  const Json& p = field_of(s.fields, "point");
  if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
    throw ScenarioError("\"point\" must be [x, y, z]");
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// A look controller keeps its own yaw and pitch: turning the object alone
// would be undone on the next frame.
void turn(engine::SceneObject& o, const engine::Vec3& target) {
  const engine::Vec3 direction = target - o.transform().position();
  if (auto* look = o.get_component<engine::LookController>())
    look->look_toward(direction);
  else
    o.transform().look_at(target);
}

void aim(const Step& s, ScenarioContext& c) {
  if (s.fields.contains("target") + s.fields.contains("target_tag") + s.fields.contains("point") !=
      1)
    throw ScenarioError("needs exactly one of \"target\", \"target_tag\" and \"point\"");
  turn(aimed(s, c), target_of(s, c));
  auto& script = c.engine().service<engine::Input>().script();
  if (s.fields.contains("press")) {
    const int frames = s.fields.contains("frames") ? int(number_of(s.fields, "frames")) : 1;
    if (frames < 1) throw ScenarioError("\"frames\" must be 1 or more");
    script.press_button(text_of(s.fields, "press"), frames);
  }
  if (s.fields.contains("hold")) script.hold_button(text_of(s.fields, "hold"));
  if (s.fields.contains("release")) script.release_button(text_of(s.fields, "release"));
}

const bool registered = [] {
  scenario_actions()["aim"] = aim;
  return true;
}();

}  // namespace
}  // namespace app
