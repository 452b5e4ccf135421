// The self-created hunt: the creator panel's animal buttons add to the list
// the hunt draws from.
#include "game/sniper_manager.hpp"
#include "game/sounds.hpp"
#include "platform/core/class_info.hpp"

namespace game {

// Ties each action name to its member function, so an animal can be picked by name only if it has
// a row here. Frog and Rat have name strings in the class but no row and no Create method.
void SniperManager::describe_create(engine::ClassBuilder& b) {
  b.on("Create_Buffelo", &SniperManager::Create_Buffelo)
      .on("Create_Cheetah", &SniperManager::Create_Cheetah)
      .on("Create_Gazelle", &SniperManager::Create_Gazelle)
      .on("Create_Gorilla", &SniperManager::Create_Gorilla)
      .on("Create_Hyena", &SniperManager::Create_Hyena)
      .on("Create_Bear", &SniperManager::Create_Bear)
      .on("Create_Tiger", &SniperManager::Create_Tiger)
      .on("Create_Fox", &SniperManager::Create_Fox)
      .on("Create_Elephant", &SniperManager::Create_Elephant)
      .on("Create_Lion", &SniperManager::Create_Lion)
      .on("Create_Rhino", &SniperManager::Create_Rhino)
      .on("Create_Stag", &SniperManager::Create_Stag)
      .on("Create_Wolf", &SniperManager::Create_Wolf)
      .on("Create_Gasterias", &SniperManager::Create_Gasterias);
}

// Appends without looking for the name first: pressing Lion, Wolf, Lion leaves three entries in
// that order.
void SniperManager::choose_animal(const std::string& name) {
  selfAnimal.push_back(name);
  play_sound("ButtonPress");
}

}  // namespace game
