/*
 * Registers a component whose one bound handler, DestroySelf, removes the component's own object
 * from its scene.
 */
#include "game/instruction.hpp"

#include "platform/core/class_info.hpp"
#include "platform/core/scene.hpp"

namespace game {

void Instruction::describe(engine::ClassBuilder& b) {
  b.on("DestroySelf", &Instruction::DestroySelf);
}

void Instruction::DestroySelf() { scene().remove(object()); }

ENGINE_REGISTER_COMPONENT(Instruction);

}  // namespace game
