/*
 * Turns presses of the creator panel's animal buttons into a growing list of names, each with a
 * text label where one can be made. Every Create method leads to add(), which records the name,
 * plays the click and only then tries to build the label. The list therefore never depends on the
 * label: a missing panel, an unset template or a failed load costs only the display.
 */
#include "levels/animal_creater.hpp"

#include "platform/audio/sound_player.hpp"
#include "platform/core/class_info.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/scene_file.hpp"
#include "platform/data/templates.hpp"
#include "platform/ui/text.hpp"

namespace game {

void AnimalCreater::describe(engine::ClassBuilder& b) {
  b.on("Create_Buffelo", &AnimalCreater::Create_Buffelo)
      .on("Create_Cheetah", &AnimalCreater::Create_Cheetah)
      .on("Create_Gazelle", &AnimalCreater::Create_Gazelle)
      .on("Create_Gorilla", &AnimalCreater::Create_Gorilla)
      .on("Create_Hyena", &AnimalCreater::Create_Hyena)
      .on("Create_Bear", &AnimalCreater::Create_Bear)
      .on("Create_Tiger", &AnimalCreater::Create_Tiger)
      .on("Create_Fox", &AnimalCreater::Create_Fox)
      .on("Create_Elephant", &AnimalCreater::Create_Elephant)
      .on("Create_Lion", &AnimalCreater::Create_Lion)
      .on("Create_Rhino", &AnimalCreater::Create_Rhino)
      .on("Create_Stag", &AnimalCreater::Create_Stag)
      .on("Create_Wolf", &AnimalCreater::Create_Wolf);
}

// The animal names are fields too, and the buttons pass these members instead of literals, so a
// press adds whatever text the member holds at that moment.
void AnimalCreater::fields(engine::Fields& f) {
  f("Buffelo", Buffelo)("Cheetah", Cheetah)("Gazelle", Gazelle)("Gorilla", Gorilla);
  f("Hyena", Hyena)("Tiger", Tiger)("Bear", Bear)("Fox", Fox)("Elephant", Elephant);
  f("Frog", Frog)("Lion", Lion)("Rat", Rat)("Rhino", Rhino)("Stag", Stag)("Wolf", Wolf);
  f("parentPanel", parentPanel)("nameTemplate", nameTemplate)("selfAnimal", selfAnimal);
  f("AnimalName", AnimalName);
}

// The name counts even when there is nowhere to show it.
void AnimalCreater::add(const std::string& name) {
  selfAnimal.push_back(name);
  engine::play_sound("ButtonPress");
  // Both the panel and the template are needed for a label; by now the name is stored and the
  // click has played.
  if (!parentPanel || nameTemplate.name.empty()) return;
  try {
    engine::SceneObject& label = engine::instantiate(scene(), nameTemplate, parentPanel.get());
    // A template without a Text still leaves its object under the panel, but the name is not
    // written on it.
    if (auto* text = label.get_component_in_children<engine::Text>(true)) text->text = name;
  } catch (const engine::LoadError& e) {
    // A load failure ends here as a log entry, so the button press completes and the name stays
    // chosen. Other exception types pass through to the caller.
    engine::log_error(e.what());
  }
}

ENGINE_REGISTER_COMPONENT(AnimalCreater);

}  // namespace game
