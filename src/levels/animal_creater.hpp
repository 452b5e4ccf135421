/*
 * Declares a component that collects animal names from parameterless button methods. Each method
 * hands its own string member to the private add(), the one place where a press extends the list,
 * and chosen() lets other code read the result.
 */
#pragma once
// The creator panel's list of chosen animals: each animal button adds its name
// and a name label laid out under parentPanel, repeats included.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/data/fields.hpp"

namespace game {

class AnimalCreater : public engine::Component {
  ENGINE_COMPONENT(AnimalCreater)
 public:
  // May be left empty, in which case names are collected without labels.
  engine::ObjectRef parentPanel;
  engine::TemplateRef nameTemplate;

  void Create_Buffelo() { add(Buffelo); }
  void Create_Cheetah() { add(Cheetah); }
  void Create_Gazelle() { add(Gazelle); }
  void Create_Gorilla() { add(Gorilla); }
  void Create_Hyena() { add(Hyena); }
  void Create_Bear() { add(Bear); }
  void Create_Tiger() { add(Tiger); }
  void Create_Fox() { add(Fox); }
  void Create_Elephant() { add(Elephant); }
  void Create_Lion() { add(Lion); }
  void Create_Rhino() { add(Rhino); }
  void Create_Stag() { add(Stag); }
  void Create_Wolf() { add(Wolf); }

  // Gives the live list in order of pressing, not a copy: a later press can reallocate it, so
  // don't hold iterators or element references across presses.
  const std::vector<std::string>& chosen() const { return selfAnimal; }

  static void describe(engine::ClassBuilder& b);
  void fields(engine::Fields& f) override;

 private:
  void add(const std::string& name);

  // Frog and Rat have names here but no Create method, so no button method adds them.
  std::string Buffelo = "Buffelo", Cheetah = "Cheetah", Gazelle = "Gazelle", Gorilla = "Gorilla",
              Hyena = "Hyena", Tiger = "Tiger", Bear = "Bear", Fox = "Fox", Elephant = "Elephant",
              Frog = "Frog", Lion = "Lion", Rat = "Rat", Rhino = "Rhino", Stag = "Stag",
              Wolf = "Wolf";
  std::vector<std::string> selfAnimal;
  std::vector<engine::ObjectRef> AnimalName;
};

}  // namespace game
