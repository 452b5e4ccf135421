#pragma once
// Meshes by name that a game registers (say, what dresses its grounds), built
// once on first use and shared.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/mesh.hpp"

namespace engine {

using MeshMaker = std::function<std::shared_ptr<const Mesh>()>;
// Registers (or replaces) the maker of a named mesh; safe from static initialisers.
void register_mesh(std::string name, MeshMaker make);
// Null for a name nobody registered.
std::shared_ptr<const Mesh> named_mesh(std::string_view name);

}  // namespace engine
